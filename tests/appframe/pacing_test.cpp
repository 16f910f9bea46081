// Frame pacing on a clock that moves only when the loop works or sleeps.
#include "AppFrame/vornGameLoop.h"
#include "AppFrame/vornGameLoopStack.h"
#include "Thread/vornSharedClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vornSDK::AppFrame;
using vornSDK::VTL::make_member_callback;
using vornSDK::VTL::make_member_result_callback;

// Replaces the global clock source for as long as it lives and puts the earlier one back at the
// end. It has to be declared before the loops and timers that read it, so that it is destroyed
// after them.
class FakeClock : public IClockSource {
 public:
  FakeClock() { previous = SetClockSource(this); }
  ~FakeClock() override { SetClockSource(previous); }
  DWORD Now() override { return now; }
  // Sleeping moves the time forward by exactly what was asked, so a test runs without real waiting
  // and each requested length can be compared.
  void Sleep(DWORD milliseconds) override {
    sleeps.push_back(milliseconds);
    now += milliseconds;
  }
  DWORD now = 1000;
  std::vector<DWORD> sleeps;
  IClockSource* previous;
};

// A loop whose update takes `work` ms of the clock and answers `flags`.
class WorkingLoop : public CGameLoop {
 public:
  // The loop keeps a reference to the clock, which must outlive it.
  WorkingLoop(FakeClock& clock, uint32_t fps) : CGameLoop(fps), clock(clock) {
    SetUpdater(make_member_result_callback(this, &WorkingLoop::Update));
    SetRenderer(make_member_callback(this, &WorkingLoop::Draw));
  }
  // The start time is noted before the work is added, so differences between starts are whole
  // frame lengths, sleep included.
  uint32_t Update() {
    starts.push_back(clock.now);
    clock.now += work;
    return flags;
  }
  void Draw() { ++draws; }
  FakeClock& clock;
  DWORD work = 0;
  uint32_t flags = 0;
  int draws = 0;
  std::vector<DWORD> starts;
};

TEST(PacingTest, FortyFramesASecondStartAFrameEvery25Milliseconds) {
  FakeClock clock;
  WorkingLoop loop(clock, 40);
  // The period is kept in 1/65536 of a millisecond: 1000 / 40 = 25, and 25 * 65536 = 1638400.
  EXPECT_EQ(loop.GetFrameRateController().GetPeriod(), 1638400u);
  loop.work = 5;
  for (int i = 0; i < 40; ++i) loop.RunFrame();
  for (size_t i = 1; i < loop.starts.size(); ++i) EXPECT_EQ(loop.starts[i] - loop.starts[i - 1], 25u) << i;
  // Work took 5 of the 25 ms, so only the remaining 20 are slept.
  EXPECT_EQ(clock.sleeps.front(), 20u);
  EXPECT_EQ(loop.draws, 40);
  EXPECT_EQ(loop.GetFps(), 40.0);
  EXPECT_EQ(loop.GetFrameRateController().GetLoad(), 80u) << "5 of every 25 ms busy";
}

TEST(PacingTest, ThirtyFramesASecondCarryTheFractionOfAMillisecond) {
  FakeClock clock;
  WorkingLoop loop(clock, 30);
  for (int i = 0; i < 7; ++i) loop.RunFrame();
  // The period is 33.33 ms, cut to a whole 1/65536. The frames should end at 33.3, 66.7, just
  // under 100, 133.3, 166.7, just under 200 and 233.3 ms. Dropping the fraction of these ends
  // gives 33, 66, 99, 133, 166, 199 and 233, whose steps are the listed sleeps. Rounding each
  // frame by itself would lose a third of a millisecond every time.
  EXPECT_EQ(clock.sleeps, (std::vector<DWORD>{33, 33, 33, 34, 33, 33, 34}));
}

// Lateness acts one frame later: the overrunning frame is marked late, and the next one still
// updates but does not draw. FrameDrawWhenLate in the update's answer overrides this.
TEST(PacingTest, ALateFrameSkipsTheNextDrawingUnlessTheUpdateAsksForIt) {
  FakeClock clock;
  WorkingLoop loop(clock, 40);
  loop.RunFrame();
  loop.work = 25 + 80;  // ends 80 ms after its scheduled end
  loop.RunFrame();
  EXPECT_TRUE(loop.GetFrameRateController().IsLate());
  loop.work = 0;
  const int drawn = loop.draws;
  loop.RunFrame();
  EXPECT_EQ(loop.draws, drawn) << "drawing skipped after a late frame";

  loop.work = 25 + 80;
  loop.RunFrame();
  loop.work = 0;
  loop.flags = FrameDrawWhenLate;
  const int before = loop.draws;
  EXPECT_EQ(loop.RunFrame(), 0u) << "the drawing flags are not answered";
  EXPECT_EQ(loop.draws, before + 1);

  loop.flags = FrameSkipDraw;
  loop.RunFrame();
  EXPECT_EQ(loop.draws, before + 1);
}

// An overrun of 80 ms counts as late in the test above, while 300 ms is treated as a stall. After
// a stall the old schedule is dropped, so the loop does not rush through frames to catch up.
TEST(PacingTest, AStallIsNotLateAndTheScheduleRestartsFromNow) {
  FakeClock clock;
  WorkingLoop loop(clock, 40);
  loop.RunFrame();
  loop.work = 25 + 300;
  loop.RunFrame();
  EXPECT_FALSE(loop.GetFrameRateController().IsLate());
  loop.work = 0;
  // Earlier sleeps are cleared so that only the one after the stall is compared.
  clock.sleeps.clear();
  loop.RunFrame();
  EXPECT_EQ(clock.sleeps, (std::vector<DWORD>{25})) << "a full period from the stall's end";
}

TEST(PacingTest, LateFramesOfASecondAreCounted) {
  FakeClock clock;
  WorkingLoop loop(clock, 40);
  loop.work = 25 + 80;
  loop.RunFrame();
  // Frames without work let the loop win back the 80 ms, leaving the first frame as the only late
  // one.
  loop.work = 0;
  for (int i = 1; i < 40; ++i) loop.RunFrame();  // catching up: late no more
  EXPECT_EQ(loop.GetFrameRateController().GetLateFrames(), 0u) << "counted when the second closes";
  loop.RunFrame();  // the 41st frame closes the first nominal second
  EXPECT_EQ(loop.GetFrameRateController().GetLateFrames(), 1u);
}

// A rate of 0 turns pacing off. Load and rate both read 0 until sixteen frames have been run, so
// the sixteenth call changes the answer.
TEST(PacingTest, WithoutARateNothingSleepsAndTheLoadIsFull) {
  FakeClock clock;
  WorkingLoop loop(clock, 0);
  loop.work = 3;
  for (int i = 0; i < 15; ++i) loop.RunFrame();
  EXPECT_EQ(loop.GetFrameRateController().GetLoad(), 0u) << "not enough frames yet";
  EXPECT_EQ(loop.GetFps(), 0.0);
  loop.RunFrame();
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_EQ(loop.GetFrameRateController().GetLoad(), 100u);
}

TEST(PacingTest, TheMeasuredRateNeedsSixteenFrames) {
  FakeClock clock;
  WorkingLoop loop(clock, 40);
  for (int i = 0; i < 15; ++i) loop.RunFrame();
  EXPECT_EQ(loop.GetFps(), 0.0);
  loop.RunFrame();
  EXPECT_EQ(loop.GetFps(), 40.0);
}

TEST(TickTimerTest, TimersShareOneClockReferenceAndPausesNest) {
  FakeClock clock;
  // The count is shared by all timers in the process, so it is compared with its starting value
  // instead of fixed numbers.
  const long before = vornSDK::Thread::CSharedClock::GetReferenceCount();
  // The first timer is allocated so that its end can be placed after the second one's, showing the
  // count fall one step at a time.
  auto* first = new CTickTimer;
  {
    CTickTimer second;
    EXPECT_EQ(vornSDK::Thread::CSharedClock::GetReferenceCount(), before + 2);
    clock.now += 10;
    EXPECT_EQ(second.GetTime(), 10u);
    second.Pause();
    // Pauses are counted: two of them need two resumes. The 5 ms that pass meanwhile are left out,
    // so the timer goes from 10 to 15 and not to 20.
    second.Pause();
    clock.now += 5;
    second.Resume();
    EXPECT_EQ(second.GetTime(), 10u) << "still paused once";
    second.Resume();
    clock.now += 5;
    EXPECT_EQ(second.GetTime(), 15u);
    // Had this call been counted, the Pause after it would only cancel it out and the time would
    // run on to 20.
    second.Resume();  // unmatched: ignored
    second.Pause();
    clock.now += 5;
    EXPECT_EQ(second.GetTime(), 15u);
    // The time can be set while the timer is paused.
    second.SetTime(100);
    EXPECT_EQ(second.GetTime(), 100u);
  }
  EXPECT_EQ(vornSDK::Thread::CSharedClock::GetReferenceCount(), before + 1);
  delete first;
  EXPECT_EQ(vornSDK::Thread::CSharedClock::GetReferenceCount(), before);
}

}  // namespace
