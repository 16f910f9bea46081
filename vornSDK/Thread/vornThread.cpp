#include "Thread/vornThread.h"

#include <process.h>

#include <mutex>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornPath.h"
#include "Common/vornString.h"
#include "Thread/vornThreadLocal.h"
#include "Thread/vornThreadManager.h"

namespace vornSDK::Thread {

using namespace vornSDK::Common;

namespace {
// The place these reports name.
const char* const ThreadSource = "Thread/vornThread.cpp";
}  // namespace

// One run of the body, shared by the object and the thread procedure. After a
// destructor gave up waiting, `owner` is null and the end of the procedure
// leaves the object alone. `ended` is signalled once the procedure is done with
// the object.
struct CThread::Link {
  explicit Link(CThread* owner) : owner(owner), ended(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~Link() { CloseHandle(ended); }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  std::mutex mutex;
  CThread* owner;
  bool bodyActive = false;  // registered with the manager and not yet ended
  HANDLE ended;
};

struct CThread::StartContext {
  CThread* thread;
  std::shared_ptr<Link> link;
  Runnable runnable;
};

// The stop and running events are manual-reset: asking about them does not
// consume them, so a stop request stays visible until the next start.
CThread::CThread(DWORD terminateTimeout)
    : interruptEvent(FALSE, FALSE),
      stopEvent(TRUE, FALSE),
      runningEvent(TRUE, FALSE),
      startedEvent(FALSE, FALSE),
      terminateTimeout(terminateTimeout) {}

CThread::~CThread() {
  ReportFailedTerminate(TerminateHere(GetTerminateTimeout()), ThreadSource, 40);
  Abandon();
  runnable.release();
}

void CThread::ReportFailedTerminate(DWORD waitResult, const char* source, unsigned long line) {
  if (waitResult != WAIT_FAILED && waitResult != WAIT_TIMEOUT) return;
  try {
    WriteLogLine("Failed Terminate", MakeString("%s(%lu)", GetFileName(source).c_str(), line));
  } catch (...) {
  }
}

void CThread::Abandon() {
  std::shared_ptr<Link> last;
  {
    CCriticalSectionLock guard(lock);
    last = run;
  }
  if (!last) return;
  // Not under `lock`: the procedure takes the run's mutex before the lock.
  std::lock_guard guard(last->mutex);
  if (last->owner == nullptr) return;
  if (last->bodyActive) GetThreadManager().UnregisterThread(this);
  last->owner = nullptr;
}

bool CThread::WaitForLastRun() {
  std::shared_ptr<Link> last;
  {
    CCriticalSectionLock guard(lock);
    last = run;
  }
  return !last || WaitForSingleObject(last->ended, GetTerminateTimeout()) == WAIT_OBJECT_0;
}

bool CThread::Start(const Runnable& body, int priority, DWORD flags) {
  // The previous run ends first: it empties `runnable` when its body is done.
  if (TerminateDefault() != WAIT_OBJECT_0 || !WaitForLastRun()) return false;
  {
    CCriticalSectionLock guard(lock);
    runnable = body;
  }
  return CThread::Start(priority, flags);
}

bool CThread::Start(int priority, DWORD flags) {
  // Waited for without holding the lock, which the ending body needs.
  if (TerminateDefault() != WAIT_OBJECT_0 || !WaitForLastRun()) return false;

  CCriticalSectionLock guard(lock);
  stopEvent.Reset();
  startedEvent.Reset();
  interruptEvent.Reset();
  runningEvent.Reset();
  started = false;
  started = true;
  const DWORD creation = (priority != 0 || flags == CREATE_SUSPENDED) ? CREATE_SUSPENDED : 0;
  run = std::make_shared<Link>(this);
  auto* context = new StartContext{this, run, runnable};
  unsigned id = 0;
  const uintptr_t created = _beginthreadex(nullptr, 0, ThreadProcedure, context, creation, &id);
  if (created == 0) {
    delete context;
    run.reset();
    return false;
  }
  threadId = id;
  handle = reinterpret_cast<HANDLE>(created);
  if (priority != 0) SetPriority(priority);
  if (flags == CREATE_SUSPENDED) return true;
  if (creation == CREATE_SUSPENDED) Resume();
  const DWORD result = startedEvent.Lock(INFINITE);
  return result != WAIT_FAILED && result != WAIT_TIMEOUT;
}

unsigned __stdcall CThread::ThreadProcedure(void* raw) {
  std::unique_ptr<StartContext> context(static_cast<StartContext*>(raw));
  CThread* self = context->thread;
  Link& link = *context->link;
  {
    std::lock_guard guard(link.mutex);
    if (link.owner != self) {
      // Given up before it began (a suspended start that was never resumed).
      SetEvent(link.ended);
      return 0;
    }
    self->threadId = GetCurrentThreadId();
    GetThreadManager().RegisterThread(self);
    link.bodyActive = true;
  }
  Runnable body = context->runnable;
  self->runningEvent.Set();
  self->startedEvent.Set();
  CurrentThread().Set(self);

  if (!body) {
    self->Run();
  } else {
    body->invoke();
  }

  CurrentThread().RemoveCurrent();
  DWORD code = 0;
  {
    std::lock_guard guard(link.mutex);
    if (link.owner == self) {
      if (body) {
        CCriticalSectionLock lock(self->lock);
        if (self->runnable.get() == body.get()) self->runnable.release();
      }
      code = self->exitCode.load();
      self->RequestStop();
      self->runningEvent.Reset();
      GetThreadManager().UnregisterThread(self);
    }
    link.bodyActive = false;
  }
  body.release();
  SetEvent(link.ended);
  return code;
}

bool CThread::Execute() {
  TerminateDefault();
  stopEvent.Reset();
  startedEvent.Reset();
  interruptEvent.Reset();
  runningEvent.Reset();
  started = false;
  threadId = GetCurrentThreadId();
  GetThreadManager().RegisterThread(this);
  runningEvent.Set();
  Run();
  runningEvent.Reset();
  GetThreadManager().UnregisterThread(this);
  threadId = NoThreadId;
  return true;
}

void CThread::SetRunnable(const Runnable& body) {
  CCriticalSectionLock guard(lock);
  runnable = body;
}

DWORD CThread::TerminateAndWait(DWORD milliseconds) { return TerminateHere(milliseconds); }

DWORD CThread::TerminateHere(DWORD milliseconds) {
  lock.Enter();
  RequestStop();
  const HANDLE kept = handle.load();
  if (kept == nullptr || threadId.load() == GetCurrentThreadId()) {
    lock.Leave();
    return WAIT_OBJECT_0;
  }
  handle = nullptr;
  threadId = NoThreadId;
  if (!started) {
    CloseHandle(kept);
    lock.Leave();
    return WAIT_OBJECT_0;
  }
  // Every level this thread holds is given up for the wait, so the ending
  // body's final stop request can take the lock.
  CCriticalSectionReleaser releaser(&lock, lock.GetEnterCount());
  releaser.LeaveAll();
  const DWORD result = WaitForSingleObject(kept, milliseconds);
  for (int32_t i = 0; i < releaser.GetCount(); ++i) lock.Enter();
  // The handle is not kept after a failed wait either: the object no longer
  // refers to that run.
  CloseHandle(kept);
  lock.Leave();
  return result == WAIT_OBJECT_0 ? WAIT_OBJECT_0 : result;
}

void CThread::RequestStop() {
  CCriticalSectionLock guard(lock);
  CCriticalSectionLock monitorGuard(monitor);
  monitor.NotifyThread(GetThreadId());
  stopEvent.Set();
}

bool CThread::IsRunning() { return runningEvent.IsSignaled(); }

bool CThread::CanContinue() { return !stopEvent.IsSignaled(); }

DWORD CThread::Suspend() { return SuspendThread(GetHandle()); }

DWORD CThread::Resume() { return ResumeThread(GetHandle()); }

int CThread::GetPriority() { return GetThreadPriority(GetHandle()); }

BOOL CThread::SetPriority(int priority) { return SetThreadPriority(GetHandle(), priority); }

DWORD CThread::Wait(DWORD milliseconds) {
  if (TestAndClearInterrupt()) throw CInterruptedException("undefined", "undefined", 0);
  return monitor.Wait(milliseconds);
}

DWORD CThread::Sleep(DWORD milliseconds) {
  if (TestAndClearInterrupt()) throw CInterruptedException("undefined", "undefined", 0);
  HANDLE handles[2] = {stopEvent.GetHandle(), interruptEvent.GetHandle()};
  const DWORD result = WaitForMultipleObjects(2, handles, FALSE, milliseconds);
  if (TestAndClearInterrupt()) throw CInterruptedException("undefined", "undefined", 0);
  return result;
}

void CThread::Notify() { monitor.Notify(); }

void CThread::NotifyAll() { monitor.NotifyAll(); }

void CThread::Interrupt() {
  CCriticalSectionLock guard(monitor);
  monitor.RemoveWaiter(GetThreadId());
  interruptEvent.Set();
}

bool CThread::IsInterrupted() { return interruptEvent.IsSignaled(); }

bool CThread::TestAndClearInterrupt() {
  CCriticalSectionLock guard(monitor);
  const bool interrupted = interruptEvent.IsSignaled();
  interruptEvent.Reset();
  return interrupted;
}

void CThread::SetExitCode(DWORD code) {
  CCriticalSectionLock guard(lock);
  exitCode = code;
}

}  // namespace vornSDK::Thread
