/*
 * Runs a step, measures it and waits on the stop event for what is left of the period. The step is
 * either the callback stored by Start or the virtual Step.
 */
#include "Thread/vornThreadLoop.h"

#include "Thread/vornSyncLock.h"

namespace vornSDK::Thread {

namespace {
// The place these reports name.
const char* const ThreadLoopSource = "Thread/vornThreadLoop.cpp";
}  // namespace

CThreadLoop::CThreadLoop(DWORD period, DWORD terminateTimeout)
    : CThread(terminateTimeout), period(period) {}

CThreadLoop::~CThreadLoop() {
  // Waits here rather than leaving it to the base destructor, because Run uses members of this
  // class.
  ReportFailedTerminate(TerminateAndWait(GetTerminateTimeout()), ThreadLoopSource, 36);
  Abandon();
  stepCallback.release();
}

bool CThreadLoop::Start(int priority, DWORD flags) { return CThread::Start(priority, flags); }

bool CThreadLoop::Start(const StepCallback& step, int priority, DWORD flags) {
  // A previous run reads the callback until it ends.
  if (TerminateDefault() != WAIT_OBJECT_0) return false;
  {
    CCriticalSectionLock guard(GetLock());
    stepCallback = step;
  }
  return CThread::Start(priority, flags);
}

DWORD CThreadLoop::WaitForStop(DWORD milliseconds) {
  CSyncLock wait(&GetStopEvent());
  return wait.Lock(milliseconds);
}

DWORD CThreadLoop::Run() {
  StepCallback step;
  {
    CCriticalSectionLock guard(GetLock());
    step = stepCallback;
  }
  for (;;) {
    const DWORD start = CSharedClock::Now();
    bool ok;
    if (!step) {
      ok = Step();
    } else {
      step->invoke();
      ok = step->result;
    }
    if (!ok) {
      // Makes CanContinue answer false before OnEnd runs, as after an outside stop.
      RequestStop();
      break;
    }
    const DWORD elapsed = CSharedClock::Now() - start;
    DWORD wait = 0;
    if (period < elapsed) {
      OnOverrun(elapsed);
    } else {
      wait = period - elapsed;
    }
    // With period 100, a step of 30 waits 70; one of 130 reports the overrun and waits 0, which
    // still notices a stop request.
    if (WaitForStop(wait) != WAIT_TIMEOUT) break;
  }
  OnEnd();
  return 0;
}

}  // namespace vornSDK::Thread
