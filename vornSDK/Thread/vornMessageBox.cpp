/*
 * Sends message boxes through a replaceable function pointer kept in a lazily made atomic cell.
 * Showing and replacing both go through EnsureMessageBoxFunction, so either may come first.
 */
#include "Thread/vornMessageBox.h"

#include "Common/vornLog.h"
#include "Thread/vornProcessWide.h"

namespace vornSDK::Thread {

std::atomic<MessageBoxFunctionCell*> MessageBoxFunctionHolder{nullptr};

namespace {

struct MessageBoxFunctionLockTag;

CCriticalSection& HolderLock() { return ProcessWideLock<MessageBoxFunctionLockTag>(); }

// Builds the holder's lock before the program entry and deletes the holder at
// exit.
struct HolderLifetime {
  // The lock is complete before this object is, so static destruction, which runs in reverse,
  // reaches it after the destructor below has used it.
  HolderLifetime() { HolderLock(); }
  ~HolderLifetime() { DestroyProcessWide(MessageBoxFunctionHolder, HolderLock()); }
} holderLifetime;

}  // namespace

MessageBoxFunctionCell& EnsureMessageBoxFunction() {
  return *EnsureProcessWide(MessageBoxFunctionHolder, HolderLock(),
                            [] { return new MessageBoxFunctionCell(&MessageBoxA); });
}

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
  // The exchange swaps in one step, so of two threads replacing the function each gets the value
  // it displaced.
  return EnsureMessageBoxFunction().exchange(function != nullptr ? function : &MessageBoxA);
}

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  const MessageBoxFunction function = EnsureMessageBoxFunction().load();
  return function(owner, text.c_str(), caption.c_str(), style);
}

void ShowMessageAndLog(const std::string& text, const std::string& caption, UINT style, HWND owner) {
  ShowMessageBox(owner, text, caption, style);
  Common::WriteLogLine(text, caption, style, owner);
}

}  // namespace vornSDK::Thread
