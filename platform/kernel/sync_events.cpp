// Event objects: manual-reset events stay signalled until reset; auto-reset
// events let exactly one wait through per SetEvent.
#include <platform/waitable.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "sync_names.h"

namespace platform {
namespace {

// Provides event objects whose single flag is guarded by the wait lock shared by all waitable
// objects. SetEvent and ResetEvent look up the handle and change the flag under that lock; the
// wait code calls the two Locked overrides with it already held, so testing and taking an event
// are one step.
class Event final : public Waitable {
 public:
  Event(bool manualReset, bool signaled) : manualReset_(manualReset), signaled_(signaled) {}
  const char* TypeName() const override { return "event"; }

  bool IsSignaledLocked(DWORD) const override { return signaled_; }
  bool AcquireLocked(DWORD) override {
    // Set wakes every registered waiter, but the first to get the lock clears the flag here and
    // the others wait on. The false answer means the event was not abandoned.
    if (!manualReset_) signaled_ = false;
    return false;
  }

  void Set() {
    std::lock_guard guard(WaitLock());
    signaled_ = true;
    WakeWaitersLocked();
  }
  void Reset() {
    std::lock_guard guard(WaitLock());
    signaled_ = false;
  }

 private:
  const bool manualReset_;
  bool signaled_;
};

}  // namespace
}  // namespace platform

HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  using platform::Event;
  auto make = [&] { return std::make_shared<Event>(manualReset != FALSE, initialState != FALSE); };
  if (name == nullptr || *name == '\0') {
    SetLastError(ERROR_SUCCESS);
    return platform::RegisterHandle(make());
  }
  static std::once_flag reported;
  std::call_once(reported, [] {
    std::fprintf(stderr, "platform: CreateEventA: not supported: named events are shared within the process only\n");
  });
  bool existed = false;
  // For a name already in use make is not run, so the existing event keeps its reset mode and
  // state.
  auto event = platform::FindOrCreateNamed<Event>(name, existed, make);
  if (!event) return nullptr;
  HANDLE handle = platform::RegisterHandle(event);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL WINAPI SetEvent(HANDLE handle) {
  auto event = platform::LookupHandleAs<platform::Event>(handle);
  if (!event) return FALSE;
  event->Set();
  return TRUE;
}

BOOL WINAPI ResetEvent(HANDLE handle) {
  auto event = platform::LookupHandleAs<platform::Event>(handle);
  if (!event) return FALSE;
  event->Reset();
  return TRUE;
}
