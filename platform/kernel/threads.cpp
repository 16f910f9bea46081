// Threads started with _beginthreadex, over detached pthreads. A thread object
// is signalled when its start routine has returned and stays so; the running
// thread keeps its object alive, so closing the handle early is harmless.
#include <platform/waitable.h>
#include <process.h>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

// Win32 priorities as nice offsets from the process's own nice value.
int NiceOffsetOf(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE: return 19;
    case THREAD_PRIORITY_LOWEST: return 10;
    case THREAD_PRIORITY_BELOW_NORMAL: return 5;
    case THREAD_PRIORITY_ABOVE_NORMAL: return -5;
    case THREAD_PRIORITY_HIGHEST: return -10;
    case THREAD_PRIORITY_TIME_CRITICAL: return -20;
    default: return 0;
  }
}

bool IsValidPriority(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL: return true;
    default: return false;
  }
}

// Reads the base nice value on the first call and keeps it, so every later priority is an offset
// from the same base and repeated changes do not add up.
int ProcessNice() {
  static const int nice = [] {
    // -1 is a legitimate nice value as well as the error return, so errno is cleared first and
    // alone decides whether the call failed; a failure gives the base 0.
    errno = 0;
    const int value = ::getpriority(PRIO_PROCESS, 0);
    return errno == 0 ? value : 0;
  }();
  return nice;
}

// Gives the thread its nice value; raising a priority needs a privilege that a
// normal user lacks, in which case the priority stays stored only.
void ApplyPriority(DWORD threadId, int priority) {
  // Nice values run from -20 to 19, so the sum is clamped: with a base of 15,
  // THREAD_PRIORITY_LOWEST gives 25 and is cut to 19, while THREAD_PRIORITY_ABOVE_NORMAL gives 10.
  const int nice = std::clamp(ProcessNice() + NiceOffsetOf(priority), -20, 19);
  // On Linux a kernel thread id given with PRIO_PROCESS changes that one thread, which is why the
  // object stores the kernel's id and not the pthread_t.
  if (::setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice) != 0) {
    static std::once_flag reported;
    // errno is copied before anything else can overwrite it; the once_flag limits the message to
    // the first refusal in the process.
    const int err = errno;
    std::call_once(reported, [err] {
      std::fprintf(stderr,
                   "platform: SetThreadPriority: not supported: the priority is stored but the "
                   "system refused it (errno %d)\n",
                   err);
    });
  }
}

// State shared by the running thread, its handles and its waiters. The thread's own code and the
// API functions below meet only here, through the wait lock and the condition variable.
class ThreadObject final : public CompletionWaitable {
 public:
  const char* TypeName() const override { return "thread"; }

  // All below: wait lock held.
  DWORD id = 0;
  int priority = THREAD_PRIORITY_NORMAL;
  // Counts only while the thread is held at its start; ThreadMain runs the start routine once this
  // is 0.
  DWORD suspendCount = 0;
  bool begun = false;       // has left its suspended start
  bool adopted = false;     // not started by _beginthreadex
  // Stays STILL_ACTIVE until the thread ends, and gets its final value before the object is
  // signalled, so a waiter that wakes reads the real code.
  DWORD exitCode = STILL_ACTIVE;
  std::condition_variable changed;  // id known, resumed
};

// Carries the arguments across pthread_create. ThreadMain owns it once the thread exists; if
// creation fails, _beginthreadex deletes it.
struct StartInfo {
  std::shared_ptr<ThreadObject> thread;
  _beginthreadex_proc_type start;
  void* argument;
};

// Thrown by _endthreadex and caught in ThreadMain, so the stack unwinds and local destructors run
// before the thread ends.
struct ThreadExit {
  unsigned code;
};

// The calling thread's object: set by the start routine, or made on first need
// for threads that were not started here (the main thread, for one).
struct CurrentThreadHolder {
  std::shared_ptr<ThreadObject> thread;
  // Signals an adopted thread's object when that thread's locals are destroyed, since no
  // ThreadMain does it. Threads started here are skipped because ThreadMain has already completed
  // them.
  ~CurrentThreadHolder() {
    if (thread && thread->adopted) {
      {
        std::lock_guard guard(WaitLock());
        thread->exitCode = 0;
      }
      thread->Complete();
    }
  }
};
thread_local CurrentThreadHolder currentThread;

std::shared_ptr<ThreadObject> CurrentThreadObject() {
  if (!currentThread.thread) {
    auto thread = std::make_shared<ThreadObject>();
    thread->id = GetCurrentThreadId();
    // An adopted thread is running already, so it counts as begun: SuspendThread refuses it and
    // SetThreadPriority applies the value at once.
    thread->begun = true;
    thread->adopted = true;
    currentThread.thread = std::move(thread);
  }
  return currentThread.thread;
}

bool IsCurrentThreadPseudoHandle(HANDLE handle) { return handle == GetCurrentThread(); }

// The pseudo handle means whichever thread is calling, so it is tested before the handle lookup
// and leads to the caller's own object.
std::shared_ptr<ThreadObject> LookupThread(HANDLE handle) {
  if (IsCurrentThreadPseudoHandle(handle)) return CurrentThreadObject();
  return LookupHandleAs<ThreadObject>(handle);
}

void* ThreadMain(void* raw) {
  std::unique_ptr<StartInfo> info(static_cast<StartInfo*>(raw));
  std::shared_ptr<ThreadObject> self = info->thread;
  // Set before the start routine runs, so that GetCurrentThread() inside it finds this object and
  // CurrentThreadObject does not adopt a second one.
  currentThread.thread = self;
  {
    std::unique_lock guard(WaitLock());
    self->id = GetCurrentThreadId();
    self->changed.notify_all();
    // The id is published before this wait, so _beginthreadex can return while the thread is still
    // suspended. The wait gives up the lock while it sleeps, which lets SuspendThread and
    // ResumeThread change the count.
    self->changed.wait(guard, [&] { return self->suspendCount == 0; });
    // Set under the same hold of the lock that saw the count at 0, so SuspendThread cannot add to
    // the count after the thread has gone past its wait.
    self->begun = true;
    if (self->priority != THREAD_PRIORITY_NORMAL) ApplyPriority(self->id, self->priority);
  }
  unsigned code;
  try {
    code = info->start(info->argument);
  } catch (const ThreadExit& exit) {
    code = exit.code;
  }
  // Frees the start data before the object is signalled; self still keeps the thread object alive
  // for the steps below.
  info.reset();
  {
    // The code is stored first and the lock released before Complete(), so the signal is raised
    // only once the exit code can be read.
    std::lock_guard guard(WaitLock());
    self->exitCode = code;
  }
  self->Complete();
  return nullptr;
}

}  // namespace

std::shared_ptr<Waitable> LookupWaitable(HANDLE handle) {
  if (IsCurrentThreadPseudoHandle(handle)) return CurrentThreadObject();
  return LookupHandleAs<Waitable>(handle);
}

}  // namespace platform

using platform::ThreadObject;

uintptr_t _beginthreadex(void*, unsigned stackSize, _beginthreadex_proc_type start, void* argument,
                         unsigned initFlags, unsigned* threadId) {
  if (start == nullptr) {
    errno = EINVAL;
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto thread = std::make_shared<ThreadObject>();
  // A suspended start is a count of 1. One SuspendThread call before it runs makes it 2, and then
  // two ResumeThread calls are needed.
  thread->suspendCount = (initFlags & CREATE_SUSPENDED) != 0 ? 1 : 0;
  auto* info = new platform::StartInfo{thread, start, argument};

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (stackSize != 0) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    size_t size = std::max<size_t>(stackSize, PTHREAD_STACK_MIN);
    // Rounds up to whole pages, as some systems reject other sizes: with 4096-byte pages, 20000
    // becomes 20480. A requested size of 0 skips this block and keeps the default stack.
    size = (size + page - 1) / page * page;
    pthread_attr_setstacksize(&attr, size);
  }
  pthread_t pthread;
  const int err = pthread_create(&pthread, &attr, platform::ThreadMain, info);
  pthread_attr_destroy(&attr);
  if (err != 0) {
    // No thread took over the start data, so it is still owned here.
    delete info;
    errno = err;
    SetLastError(platform::Win32ErrorFromErrno(err));
    return 0;
  }
  DWORD id;
  {
    // The id is the new thread's own, which it reports as its first act.
    std::unique_lock guard(platform::WaitLock());
    // An id of 0 means not yet reported. The local shared_ptr keeps the object valid here even if
    // the thread has already finished and freed its start data.
    thread->changed.wait(guard, [&] { return thread->id != 0; });
    id = thread->id;
  }
  if (threadId != nullptr) *threadId = id;
  return reinterpret_cast<uintptr_t>(platform::RegisterHandle(thread));
}

void _endthreadex(unsigned exitCode) { throw platform::ThreadExit{exitCode}; }

DWORD WINAPI SuspendThread(HANDLE handle) {
  auto thread = platform::LookupThread(handle);
  if (!thread) return static_cast<DWORD>(-1);
  {
    std::lock_guard guard(platform::WaitLock());
    // Returns the count from before the call, as ResumeThread does. Only a thread still held at
    // its start can be suspended; once begun, the call reports an error.
    if (!thread->begun) return thread->suspendCount++;
  }
  std::fprintf(stderr,
               "platform: SuspendThread: not supported: a running thread cannot be suspended "
               "safely (thread %u)\n",
               thread->id);
  SetLastError(ERROR_NOT_SUPPORTED);
  return static_cast<DWORD>(-1);
}

DWORD WINAPI ResumeThread(HANDLE handle) {
  auto thread = platform::LookupThread(handle);
  if (!thread) return static_cast<DWORD>(-1);
  std::lock_guard guard(platform::WaitLock());
  const DWORD previous = thread->suspendCount;
  // The test for a positive count keeps an unsuspended thread's count from wrapping below 0. Only
  // the step from 1 to 0 wakes the thread; the result is the earlier count, so 1 means this call
  // released it.
  if (previous > 0 && --thread->suspendCount == 0) thread->changed.notify_all();
  return previous;
}

BOOL WINAPI SetThreadPriority(HANDLE handle, int priority) {
  if (!platform::IsValidPriority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto thread = platform::LookupThread(handle);
  if (!thread) return FALSE;
  std::lock_guard guard(platform::WaitLock());
  // Stored whether or not the system accepts it, so GetThreadPriority returns the value last set
  // even if the nice value did not change.
  thread->priority = priority;
  // A thread that has not begun applies it itself; an ended one has no nice value.
  if (thread->begun && !thread->IsSignaledLocked(0)) platform::ApplyPriority(thread->id, priority);
  return TRUE;
}

int WINAPI GetThreadPriority(HANDLE handle) {
  auto thread = platform::LookupThread(handle);
  if (!thread) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard guard(platform::WaitLock());
  return thread->priority;
}

BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto thread = platform::LookupThread(handle);
  if (!thread) return FALSE;
  // A running thread yields STILL_ACTIVE with TRUE, so success here does not mean that the thread
  // has ended.
  std::lock_guard guard(platform::WaitLock());
  *exitCode = thread->exitCode;
  return TRUE;
}

DWORD WINAPI GetThreadId(HANDLE handle) {
  auto thread = platform::LookupThread(handle);
  if (!thread) return 0;
  std::lock_guard guard(platform::WaitLock());
  return thread->id;
}
