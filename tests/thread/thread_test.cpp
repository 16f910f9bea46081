/*
 * Drives CThread through its whole life: starting, suspending, sleeping, interrupting, stopping,
 * restarting and running in place. A body is either a lambda wrapped by MakeRunnable or a Run
 * override, and it reports back through atomics in the test that started it. Gates put the two
 * threads in order, and Eventually polls for results that no handle announces. The bodies refer to
 * the test's local variables, so a thread has to be finished before those go out of scope.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "Common/vornException.h"
#include "Thread/vornThread.h"
#include "Thread/vornThreadLocal.h"
#include "Thread/vornThreadManager.h"
#include "thread_test_support.h"

using namespace vornSDK::Thread;
using thread_test::Eventually;
using thread_test::Gate;
using thread_test::kHang;
using thread_test::MakeRunnable;

namespace {

// A thread whose Run answers something else than the exit code it sets.
class CodedThread : public CThread {
 public:
  CodedThread() : CThread(kHang) {}
  // The body uses gate and the seen fields, so it must have ended before they are destroyed. The
  // base destructor runs only after that, which is too late to wait for it.
  ~CodedThread() override { TerminateAndWait(kHang); }
  DWORD Run() override {
    // Set to differ from the 99 that Run returns, so the test can tell which of the two becomes
    // the thread's exit code.
    SetExitCode(5);
    // seenId is what the test waits for, so it is stored last.
    seenCurrent = CurrentThread().Get();
    seenId = GetCurrentThreadId();
    // The wait is bounded by kHang, so the body ends even when a failed assertion leaves the gate
    // closed.
    gate.WaitOpen();
    return 99;
  }
  using CThread::GetLock;
  Gate gate;
  // 0 means that the body has not got this far yet.
  std::atomic<DWORD> seenId{0};
  std::atomic<CThread*> seenCurrent{nullptr};
};

TEST(Threads, StartReturnsWithTheBodyRegisteredAndRunning) {
  CodedThread thread;
  // Only the difference from this count is checked, so threads registered elsewhere do not matter.
  const size_t before = GetThreadManager().GetThreadCount();
  ASSERT_TRUE(thread.Start(0, 0));
  // Checked without polling: the registration has to be complete by the time Start returns.
  EXPECT_EQ(GetThreadManager().GetThreadCount(), before + 1);
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_TRUE(thread.IsRunning());  // asking does not consume
  EXPECT_TRUE(thread.CanContinue());
  // Kept in a local because TerminateAndWait makes GetHandle answer null.
  HANDLE handle = thread.GetHandle();
  ASSERT_NE(handle, nullptr);
  // Start does not promise that the body has stored its id, so this result is polled for.
  ASSERT_TRUE(Eventually([&] { return thread.seenId.load() != 0; }));
  EXPECT_EQ(thread.GetThreadId(), thread.seenId.load());
  EXPECT_EQ(thread.seenCurrent.load(), &thread);

  thread.gate.Open();
  // The thread ends here by itself, with no stop requested. The exit code has to be read before
  // TerminateAndWait below gives up the handle.
  ASSERT_EQ(WaitForSingleObject(handle, kHang), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(handle, &code));
  EXPECT_EQ(code, 5u);  // the exit code, whatever Run answered
  // False after a natural end too, not just after a stop request.
  EXPECT_FALSE(thread.CanContinue());
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_EQ(GetThreadManager().GetThreadCount(), before);
  EXPECT_EQ(thread.GetHandle(), nullptr);
  EXPECT_EQ(thread.GetThreadId(), CThread::NoThreadId);
}

TEST(Threads, SuspendedStartRunsAfterResume) {
  std::atomic<bool> ran{false};
  CThread thread(kHang);
  ASSERT_TRUE(thread.Start(MakeRunnable([&] { ran = true; }), 0, CREATE_SUSPENDED));
  EXPECT_FALSE(thread.IsRunning());
  // The short wait has to time out, which shows that the suspended thread neither ran nor ended.
  EXPECT_EQ(WaitForSingleObject(thread.GetHandle(), 20), WAIT_TIMEOUT);
  EXPECT_FALSE(ran.load());
  // The answer is the suspend count before the call, so 1 means that this call set the thread
  // going.
  EXPECT_EQ(thread.Resume(), 1u);
  // The stop request may arrive before the body has begun. The body is still expected to run, as
  // ran shows afterwards.
  EXPECT_EQ(thread.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_TRUE(ran.load());
}

TEST(Threads, APriorityIsSetBeforeTheBodyRuns) {
  // GetThreadPriority gives this value only on failure, so a body that never stored anything
  // cannot pass.
  std::atomic<int> seen{THREAD_PRIORITY_ERROR_RETURN};
  CThread thread(kHang);
  ASSERT_TRUE(thread.Start(MakeRunnable([&] { seen = GetThreadPriority(GetCurrentThread()); }),
                           THREAD_PRIORITY_BELOW_NORMAL, 0));
  EXPECT_EQ(thread.GetPriority(), THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_EQ(thread.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_EQ(seen.load(), THREAD_PRIORITY_BELOW_NORMAL);
}

TEST(Threads, ACheckingBodyStopsWithinItsTimeOutAndKeepsSeeingTheRequest) {
  CThread thread(kHang);
  std::atomic<int> laterChecks{0};
  std::atomic<DWORD> sleepAfterStop{WAIT_FAILED};
  ASSERT_TRUE(thread.Start(MakeRunnable([&] {
    while (thread.CanContinue()) thread.Sleep(INFINITE);
    // The request is not consumed by having been seen.
    for (int i = 0; i < 3; ++i) {
      // Each of the three checks has to see the request again, so the count ends at 3.
      if (!thread.CanContinue()) ++laterChecks;
    }
    thread.Sleep(INFINITE);
    // Two infinite sleeps in a row have to return at once. Only the second result is kept, because
    // it would hang if the first sleep had used up the request.
    sleepAfterStop = thread.Sleep(INFINITE);
  })));
  EXPECT_EQ(thread.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_EQ(laterChecks.load(), 3);
  EXPECT_EQ(sleepAfterStop.load(), WAIT_OBJECT_0);
}

TEST(Threads, InterruptEndsASleep) {
  CThread thread(kHang);
  Gate sleeping;
  std::atomic<int> outcome{0};  // 1: woken by the interrupt, 2: raised
  ASSERT_TRUE(thread.Start(MakeRunnable([&] {
    // Opened before the sleep begins, so the interrupt can arrive on either side of it. That is
    // why both outcomes count as a pass.
    sleeping.Open();
    try {
      // WAIT_OBJECT_0 + 1 is the answer for an interrupt, while a stop request gives plain
      // WAIT_OBJECT_0.
      if (thread.Sleep(INFINITE) == WAIT_OBJECT_0 + 1) outcome = 1;
    } catch (const vornSDK::Common::CInterruptedException&) {
      outcome = 2;  // interrupted before the sleep began
    }
  })));
  ASSERT_TRUE(sleeping.WaitOpen());
  thread.Interrupt();
  // The outcome must be in before the stop request below. Otherwise the stop could end the sleep
  // and outcome would stay 0.
  ASSERT_TRUE(Eventually([&] { return outcome.load() != 0; }));
  EXPECT_EQ(thread.TerminateAndWait(kHang), WAIT_OBJECT_0);
}

TEST(Threads, InterruptEndsAWaitOnTheThreadsMonitor) {
  CThread thread(kHang);
  Gate waiting;
  std::atomic<int> outcome{0};
  ASSERT_TRUE(thread.Start(MakeRunnable([&] {
    // The monitor is entered before the gate opens and is still held when Wait is called.
    CCriticalSectionLock guard(thread.GetMonitor());
    waiting.Open();
    try {
      // 1 is a normal wake-up, 3 any other wait result, which the test refuses. 2 is again the
      // raised exception.
      outcome = thread.Wait(INFINITE) == WAIT_OBJECT_0 ? 1 : 3;
    } catch (const vornSDK::Common::CInterruptedException&) {
      outcome = 2;
    }
    EXPECT_TRUE(thread.GetMonitor().IsLocked());  // held again either way
  })));
  ASSERT_TRUE(waiting.WaitOpen());
  thread.Interrupt();
  ASSERT_TRUE(Eventually([&] { return outcome.load() != 0; }));
  EXPECT_NE(outcome.load(), 3);
  EXPECT_EQ(thread.TerminateAndWait(kHang), WAIT_OBJECT_0);
}

TEST(Threads, AStopRequestEndsASleepAndWakesAMonitorWait) {
  CThread sleeper(kHang);
  std::atomic<DWORD> slept{WAIT_FAILED};
  ASSERT_TRUE(sleeper.Start(MakeRunnable([&] { slept = sleeper.Sleep(INFINITE); })));
  // The request may come before the sleep has started. The sleep has to return WAIT_OBJECT_0 in
  // either order.
  EXPECT_EQ(sleeper.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_EQ(slept.load(), WAIT_OBJECT_0);

  CThread waiter(kHang);
  ASSERT_TRUE(waiter.Start(MakeRunnable([&] {
    // The guard covers both the check and the wait, and the loop checks again after each wake-up.
    CCriticalSectionLock guard(waiter.GetMonitor());
    while (waiter.CanContinue()) waiter.Wait(INFINITE);
  })));
  EXPECT_EQ(waiter.TerminateAndWait(kHang), WAIT_OBJECT_0);
}

TEST(Threads, TerminateOfItselfOrOfANeverStartedThreadAnswersAtOnce) {
  CThread idle(kHang);
  // With no thread to wait for, the answer is the same as for one that has ended.
  EXPECT_EQ(idle.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_EQ(idle.TerminateDefault(), WAIT_OBJECT_0);

  CThread self(kHang);
  std::atomic<DWORD> answer{WAIT_FAILED};
  // With INFINITE, a thread that really waited for its own end would never return, so any answer
  // shows that the wait was skipped.
  ASSERT_TRUE(self.Start(MakeRunnable([&] { answer = self.TerminateAndWait(INFINITE); })));
  ASSERT_TRUE(Eventually([&] { return answer.load() != WAIT_FAILED; }));
  EXPECT_EQ(answer.load(), WAIT_OBJECT_0);
}

TEST(Threads, ATimedOutTerminateAnswersTimeoutAndTheBodyEndsLater) {
  Gate release;
  std::atomic<bool> ended{false};
  CThread thread(kHang);
  ASSERT_TRUE(thread.Start(MakeRunnable([&] {
    release.WaitOpen();
    ended = true;
  })));
  // The body is blocked on the gate and does not look at the stop request, so the 10 ms run out.
  EXPECT_EQ(thread.TerminateAndWait(10), WAIT_TIMEOUT);
  EXPECT_EQ(thread.GetHandle(), nullptr);  // given up
  release.Open();
  // The handle is gone, so the flag is the only sign that the body went on to its end.
  ASSERT_TRUE(Eventually([&] { return ended.load(); }));
  // A restart waits until the old run has left the object.
  ASSERT_TRUE(thread.Start(MakeRunnable([] {})));
  EXPECT_EQ(thread.TerminateAndWait(kHang), WAIT_OBJECT_0);
}

TEST(Threads, RestartWhileThePreviousBodyIsEndingDoesNotDeadlock) {
  // Used for its public GetLock. Its own Run is not called, since each Start is given a runnable.
  CodedThread thread;
  std::atomic<int> runs{0};
  auto slowToEnd = MakeRunnable([&] {
    // Counted before the first look at the stop request, so a run that is stopped at once still
    // counts.
    ++runs;
    while (thread.CanContinue()) thread.Sleep(INFINITE);
    ::Sleep(50);  // still ending when the restart comes
  });
  ASSERT_TRUE(thread.Start(slowToEnd));
  thread.RequestStop();
  // No wait comes between the request and this call, so Start itself has to outlast the 50 ms of
  // the old run.
  ASSERT_TRUE(thread.Start(slowToEnd));
  EXPECT_TRUE(thread.CanContinue());  // the new run's stop event is fresh
  {
    // Even with the object's lock held by the caller.
    CCriticalSectionLock guard(thread.GetLock());
    thread.RequestStop();
    ASSERT_TRUE(thread.Start(slowToEnd));
  }
  EXPECT_EQ(thread.TerminateAndWait(kHang), WAIT_OBJECT_0);
  // One run for each of the three starts, so no restart was dropped.
  EXPECT_EQ(runs.load(), 3);
}

class CountingThread : public CThread {
 public:
  CountingThread() : CThread(kHang) {}
  DWORD Run() override {
    runThread = GetCurrentThreadId();
    registered = GetThreadManager().GetThreadCount();
    running = IsRunning();
    return 0;
  }
  // Plain fields are enough, because Execute calls Run on the thread that reads them afterwards.
  DWORD runThread = 0;
  size_t registered = 0;
  bool running = false;
};

TEST(Threads, ExecuteRunsTheBodyOnTheCallingThread) {
  CountingThread thread;
  const size_t before = GetThreadManager().GetThreadCount();
  EXPECT_TRUE(thread.Execute());
  EXPECT_EQ(thread.runThread, GetCurrentThreadId());
  EXPECT_EQ(thread.registered, before + 1);
  EXPECT_TRUE(thread.running);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(GetThreadManager().GetThreadCount(), before);
  EXPECT_EQ(thread.GetThreadId(), CThread::NoThreadId);
}

TEST(Threads, SuspendingARunningThreadIsRefused) {
  Gate release;
  CThread thread(kHang);
  ASSERT_TRUE(thread.Start(MakeRunnable([&] { release.WaitOpen(); })));
  // -1 as a DWORD is the failure answer, the same as that of SuspendThread.
  EXPECT_EQ(thread.Suspend(), static_cast<DWORD>(-1));
  release.Open();
  EXPECT_EQ(thread.TerminateAndWait(kHang), WAIT_OBJECT_0);
}

}  // namespace
