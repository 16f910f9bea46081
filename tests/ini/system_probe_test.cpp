// The system probe, the profiling clock and its stopwatches. Intervals are fed
// in ticks of a clock with a known rate, so no figure depends on the machine's
// speed or load.
#include "Common/vornProfileTimer.h"
#include "Common/vornSystemInfo.h"

#include <platform/cpu.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

using vornSDK::Common::CProfileClock;
using vornSDK::Common::CProfileTimer;
using vornSDK::Common::CSystemInfo;
using vornSDK::Common::GetProfileClock;
using vornSDK::Common::PhysicalMegabytes;

namespace {

struct HiddenCpuid {
  HiddenCpuid() { platform::SetCpuidHiddenForTests(true); }
  ~HiddenCpuid() { platform::SetCpuidHiddenForTests(false); }
};

TEST(SystemProbe, PhysicalMemoryInMegabytes) {
  struct Case {
    uint64_t bytes;
    uint32_t megabytes;
  };
  const Case cases[] = {
      {512ull << 20, 512},
      {(512ull << 20) - 640, 512},
      {(512ull << 20) - 641, 511},
      {0xFFFFFFFFull, 4096},  // the clamped total of a large machine
  };
  for (const Case& c : cases) EXPECT_EQ(PhysicalMegabytes(c.bytes), c.megabytes) << c.bytes;
}

TEST(SystemProbe, WithoutIdentificationStopsAfterMemory) {
  HiddenCpuid hidden;
  CSystemInfo info;
  EXPECT_GT(info.physicalMemory, 0u);
  EXPECT_EQ(info.hasCPUID, 0);
  EXPECT_EQ(info.hasTSC, 0);
  EXPECT_EQ(info.hasMMX, 0);
  EXPECT_EQ(info.family, 0u);
  EXPECT_EQ(info.ticksPerSecond, 0u);

  CProfileClock clock;
  EXPECT_FALSE(clock.UsesTSC());
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  EXPECT_EQ(clock.GetRate(), static_cast<uint64_t>(frequency.QuadPart));
}

TEST(SystemProbe, ProcessWideClockOnThisMachine) {
  // Probed here, on first use, with its one-second measurement.
  const CProfileClock& clock = GetProfileClock();
  EXPECT_EQ(&clock, &GetProfileClock());
  EXPECT_GT(clock.GetRate(), 0u);
#if defined(__x86_64__)
  EXPECT_TRUE(clock.UsesTSC());
#endif
  uint64_t first = clock.GetTicks();
  Sleep(1);
  EXPECT_GT(clock.GetTicks(), first);
}

TEST(SystemProbe, FeaturesOnThisMachine) {
#if defined(__x86_64__)
  CSystemInfo info;
  EXPECT_EQ(info.hasCPUID, 1);
  for (uint8_t flag : {info.hasFPU, info.hasTSC, info.hasMMX, info.hasSSE, info.hasSSE2}) EXPECT_EQ(flag, 1);
  EXPECT_EQ(info.hasSSE_, info.hasSSE);
  EXPECT_EQ(info.hasSSE2_, info.hasSSE2);
  EXPECT_GT(info.family, 0u);
  EXPECT_GT(info.ticksPerSecond, 0u);
#else
  GTEST_SKIP() << "identification is x86-64 only";
#endif
}

// A clock of 1000 ticks a second: one tick is one millisecond.
const CProfileClock kMillisecondClock(false, 1000);

TEST(ProfileTimer, NeverStopped) {
  CProfileTimer timer("draw", nullptr, kMillisecondClock);
  EXPECT_EQ(timer.GetName(), "draw");
  EXPECT_EQ(timer.GetFormat(), "%f");
  EXPECT_EQ(timer.GetCount(), 0u);
  EXPECT_EQ(timer.GetMinimum(), 3.4028235e+38f);
  EXPECT_EQ(timer.GetMaximum(), -3.4028235e+38f);
  EXPECT_EQ(timer.GetTotal(), 0.0f);
}

TEST(ProfileTimer, IntervalsAddUp) {
  struct Case {
    std::vector<int64_t> ticks;
    uint32_t count;
    float minimum, maximum, total;
  };
  const Case cases[] = {
      {{10, 30}, 2, 10, 30, 40},
      {{30, 10, 20}, 3, 10, 30, 60},
      {{5, 5}, 2, 5, 5, 10},
      {{0}, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CProfileTimer timer("t", "%.3f", kMillisecondClock);
    for (int64_t t : c.ticks) timer.Add(t);
    EXPECT_EQ(timer.GetCount(), c.count);
    EXPECT_FLOAT_EQ(timer.GetMinimum(), c.minimum);
    EXPECT_FLOAT_EQ(timer.GetMaximum(), c.maximum);
    EXPECT_FLOAT_EQ(timer.GetTotal(), c.total);
  }
}

TEST(ProfileTimer, RateScalesTicksToMilliseconds) {
  const CProfileClock fast(true, 3000000000ull);  // beyond 32 bits of ticks per second
  CProfileTimer timer("t", nullptr, fast);
  timer.Add(30000000000ll);  // ten seconds
  EXPECT_FLOAT_EQ(timer.GetTotal(), 10000.0f);
}

TEST(ProfileTimer, ResetAndFormat) {
  CProfileTimer timer("t", "%.2f", kMillisecondClock);
  EXPECT_EQ(timer.GetFormat(), "%.2f");
  timer.Add(12);
  timer.Reset();
  EXPECT_EQ(timer.GetCount(), 0u);
  EXPECT_EQ(timer.GetMinimum(), 3.4028235e+38f);
  EXPECT_EQ(timer.GetTotal(), 0.0f);
  EXPECT_EQ(timer.GetFormat(), "%.2f");  // kept across a reset
  timer.SetFormat(nullptr);
  EXPECT_EQ(timer.GetFormat(), "%f");
}

TEST(ProfileTimer, StopwatchOnThePerformanceCounter) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  const CProfileClock counter(false, static_cast<uint64_t>(frequency.QuadPart));
  CProfileTimer timer("sleep", nullptr, counter);
  for (int i = 0; i < 3; ++i) {
    timer.Start();
    Sleep(2);
    timer.Stop();
  }
  // Only lower bounds: a loaded machine may sleep longer.
  EXPECT_EQ(timer.GetCount(), 3u);
  EXPECT_GE(timer.GetMinimum(), 2.0f);
  EXPECT_GE(timer.GetMaximum(), timer.GetMinimum());
  EXPECT_GE(timer.GetTotal(), 6.0f);
}

TEST(ProfileTimer, StopwatchOnTheProcessClock) {
  CProfileTimer timer("frame");
  timer.Start();
  Sleep(1);
  timer.Stop();
  EXPECT_EQ(timer.GetCount(), 1u);
  // The counter's rate was measured over a sleep that may have run long.
  EXPECT_GE(timer.GetTotal(), 0.9f);
}

}  // namespace
