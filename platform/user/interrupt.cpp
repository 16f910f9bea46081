// Interrupts turned into WM_CLOSE (platform/interrupt.h).
#include <platform/interrupt.h>

#include <signal.h>

#include <atomic>

#include "user_internal.h"

namespace {

// Set by the signal handler and cleared by TakeInterrupt, the only two places that write it.
std::atomic<bool> interruptPending{false};

// Runs in signal context, so it does no window work itself. The WM_CLOSE messages are posted
// later, when a thread pumps its messages and takes the flag.
void OnInterrupt(int signalNumber) {
  // The next one takes the default way out.
  signal(signalNumber, SIG_DFL);
  interruptPending.store(true);
}

BOOL CALLBACK PostClose(HWND window, LPARAM threadId) {
  DWORD process = 0;
  // Both ids must match, so windows of other threads and processes are passed over.
  if (GetWindowThreadProcessId(window, &process) == static_cast<DWORD>(threadId) &&
      process == GetCurrentProcessId()) {
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  // TRUE keeps the enumeration going, so each window of the thread gets its message.
  return TRUE;
}

}  // namespace

namespace platform {

void CloseWindowsOnInterrupt() {
  static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
  signal(SIGINT, OnInterrupt);
  signal(SIGTERM, OnInterrupt);
}

}  // namespace platform

namespace platform::user {

// The load alone settles the common case without a write. The exchange clears the flag, so when
// several threads ask at once, one of them gets true.
bool TakeInterrupt() { return interruptPending.load(std::memory_order_relaxed) && interruptPending.exchange(false); }

void PostCloseToThreadWindows() { EnumWindows(&PostClose, static_cast<LPARAM>(GetCurrentThreadId())); }

}  // namespace platform::user
