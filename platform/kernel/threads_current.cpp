// The calling thread's identity and sleeping.
#include <windows.h>

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// The kernel's thread id: 32-bit, never 0 and unique while the thread lives.
thread_local DWORD currentThreadId = 0;

// A forked child's only thread has an id of its own.
const int forgetIdInChild = ::pthread_atfork(nullptr, nullptr, [] { currentThreadId = 0; });

}  // namespace

DWORD WINAPI GetCurrentThreadId() {
  if (currentThreadId == 0) currentThreadId = static_cast<DWORD>(::syscall(SYS_gettid));
  return currentThreadId;
}

HANDLE WINAPI GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

void WINAPI Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  if (milliseconds == INFINITE) {
    for (;;) ::pause();
  }
  timespec left{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

DWORD WINAPI SleepEx(DWORD milliseconds, BOOL) {
  Sleep(milliseconds);
  return 0;
}

BOOL WINAPI SwitchToThread() {
  sched_yield();
  return TRUE;
}
