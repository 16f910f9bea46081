// A thread that runs one step after another at a fixed period until a step
// answers false or the thread is asked to stop. Between steps it waits on the
// stop event for the rest of the period, so a stop request ends the wait at
// once. The period runs from the start of one step to the start of the next;
// a late step is not made up.
#pragma once

#include <windows.h>

#include "Thread/vornSharedClock.h"
#include "Thread/vornThread.h"
#include "VTL/function_callback.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Thread {

using StepCallback = VTL::smart_ptr<VTL::result_callback<bool>>;

class CThreadLoop : public CThread {
 public:
  CThreadLoop(DWORD period, DWORD terminateTimeout);
  ~CThreadLoop() override;

  using CThread::Start;
  bool Start(int priority = 0, DWORD flags = 0) override;
  // Steps with the callback instead of Step.
  virtual bool Start(const StepCallback& step, int priority, DWORD flags);

  DWORD GetPeriod() const { return period; }

 protected:
  DWORD Run() override;
  // One step; false ends the loop.
  virtual bool Step() { return true; }
  // WAIT_TIMEOUT when the time ran out without a stop request. The stop signal
  // stays set after it has ended a wait.
  virtual DWORD WaitForStop(DWORD milliseconds);
  // Once on the loop's thread after the last step.
  virtual void OnEnd() {}
  // A step took longer than the period.
  virtual void OnOverrun(DWORD elapsed) { (void)elapsed; }

 private:
  const DWORD period;
  StepCallback stepCallback;
  CSharedClockReference clock;
};

}  // namespace vornSDK::Thread
