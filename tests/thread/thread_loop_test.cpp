/*
 * Checks the periodic thread loop through a subclass that records when each step starts and counts
 * steps, ends and overruns. The loop's own thread writes these while the test polls them, so the
 * counters are atomic and the list of times sits behind a mutex. The tests cover pacing, a stop
 * during a wait, late steps, a step that ends the loop and a callback in place of the override.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "Thread/vornSharedClock.h"
#include "Thread/vornThreadLoop.h"
#include "thread_test_support.h"

using namespace vornSDK::Thread;
using thread_test::Eventually;
using thread_test::kHang;
using thread_test::MakeStep;

namespace {

class RecordingLoop : public CThreadLoop {
 public:
  RecordingLoop(DWORD period, DWORD stepMilliseconds = 0, int stepsBeforeFalse = -1)
      : CThreadLoop(period, kHang), stepMilliseconds(stepMilliseconds), stepsBeforeFalse(stepsBeforeFalse) {}
  // The thread must be stopped here, while the members and overrides that its body uses still
  // exist; in the base destructor they would be gone.
  ~RecordingLoop() override { TerminateAndWait(kHang); }

  // Returns a copy, so the caller can walk it without holding the mutex.
  std::vector<DWORD> Starts() {
    std::lock_guard guard(mutex);
    return starts;
  }

  std::atomic<int> steps{0};
  std::atomic<int> ends{0};
  std::atomic<DWORD> overrun{0};

 protected:
  bool Step() override {
    {
      // Scoped to the push alone, so that Starts is not blocked while a step sleeps.
      std::lock_guard guard(mutex);
      starts.push_back(CSharedClock::Now());
    }
    const int done = ++steps;
    if (stepMilliseconds != 0) ::Sleep(stepMilliseconds);
    // A negative limit never ends the loop. Otherwise step n answers false: with a limit of 1 the
    // first step has done = 1, and 1 < 1 fails.
    return stepsBeforeFalse < 0 || done < stepsBeforeFalse;
  }
  void OnEnd() override { ++ends; }
  void OnOverrun(DWORD elapsed) override { overrun = elapsed; }

 private:
  const DWORD stepMilliseconds;
  const int stepsBeforeFalse;
  std::mutex mutex;
  std::vector<DWORD> starts;
};

TEST(ThreadLoops, StepsComeOncePerPeriodUntilAStopEndsTheWait) {
  RecordingLoop loop(25);
  ASSERT_TRUE(loop.Start(0, 0));
  ASSERT_TRUE(Eventually([&] { return loop.steps.load() >= 5; }));
  EXPECT_EQ(loop.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_EQ(loop.ends.load(), 1);
  EXPECT_EQ(loop.overrun.load(), 0u);
  const auto starts = loop.Starts();
  // Five starts give four gaps to check. Each may fall 2 ms short of the 25 ms period, which
  // allows for clock rounding.
  ASSERT_GE(starts.size(), 5u);
  // A step never comes before its period is over (a loaded machine only makes
  // steps later).
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 23u) << i;
}

TEST(ThreadLoops, AStopRequestEndsALongWaitAtOnce) {
  // Ten minutes: a second step cannot come within the test, so the stop has to interrupt the wait.
  RecordingLoop loop(10 * 60 * 1000);
  ASSERT_TRUE(loop.Start(0, 0));
  ASSERT_TRUE(Eventually([&] { return loop.steps.load() == 1; }));
  const DWORD before = GetTickCount();
  EXPECT_EQ(loop.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_LT(GetTickCount() - before, kHang);
  EXPECT_EQ(loop.steps.load(), 1);
  EXPECT_EQ(loop.ends.load(), 1);
}

TEST(ThreadLoops, ALateStepIsReportedAndTheNextFollowsAtOnce) {
  // A 60 ms step in a 20 ms period is late each time.
  RecordingLoop loop(20, 60);
  ASSERT_TRUE(loop.Start(0, 0));
  ASSERT_TRUE(Eventually([&] { return loop.steps.load() >= 2; }));
  EXPECT_EQ(loop.TerminateAndWait(kHang), WAIT_OBJECT_0);
  // The reported time is that of the whole step, not just the 40 ms beyond the period; 59 leaves 1
  // ms for rounding.
  EXPECT_GE(loop.overrun.load(), 59u);
}

TEST(ThreadLoops, PeriodZeroRunsBackToBackAndStillStops) {
  RecordingLoop loop(0);
  ASSERT_TRUE(loop.Start(0, 0));
  ASSERT_TRUE(Eventually([&] { return loop.steps.load() >= 100; }));
  EXPECT_EQ(loop.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_EQ(loop.ends.load(), 1);
}

TEST(ThreadLoops, AStepAnsweringFalseEndsTheLoop) {
  RecordingLoop loop(1, 0, 1);
  ASSERT_TRUE(loop.Start(0, 0));
  ASSERT_TRUE(Eventually([&] { return loop.ends.load() == 1; }));
  EXPECT_EQ(loop.steps.load(), 1);
  // Nobody asked for a stop; a loop ended by its own step answers false here too.
  EXPECT_FALSE(loop.CanContinue());
  EXPECT_EQ(loop.TerminateAndWait(kHang), WAIT_OBJECT_0);
}

TEST(ThreadLoops, AStepCallbackReplacesStep) {
  RecordingLoop loop(1);
  std::atomic<int> calls{0};
  // Answers true on calls 1 and 2 and false on call 3, which ends the loop.
  ASSERT_TRUE(loop.Start(MakeStep([&] { return ++calls < 3; }), 0, 0));
  ASSERT_TRUE(Eventually([&] { return loop.ends.load() == 1; }));
  EXPECT_EQ(calls.load(), 3);
  EXPECT_EQ(loop.steps.load(), 0);
}

TEST(ThreadLoops, EveryLoopHoldsTheSharedClock) {
  const long before = CSharedClock::GetReferenceCount();
  {
    // Neither loop is started: the reference belongs to the object's lifetime, not to a running
    // thread. Counts are compared with the value before, as others may hold the clock.
    CThreadLoop a(10, kHang), b(10, kHang);
    EXPECT_EQ(CSharedClock::GetReferenceCount(), before + 2);
  }
  EXPECT_EQ(CSharedClock::GetReferenceCount(), before);
}

}  // namespace
