// The kernel's millisecond clocks, the performance counter and the multimedia
// timer's capability and period calls.
#include <mmsystem.h>
#include <platform/clock.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The destructor runs on every way out of a test, a failed ASSERT included, so a shifted clock
// does not leak into the tests that run later in the same process.
struct ClockOffsetGuard {
  ~ClockOffsetGuard() { platform::SetMillisecondClockOffsetForTests(0); }
};

TEST(KernelClock, MillisecondClocksShareOneSource) {
  DWORD tick = GetTickCount();
  DWORD mm = timeGetTime();
  // Both differences are taken as DWORDs, so the check holds even when the count wraps between the
  // reads. A multimedia clock behind the tick count would make mm - tick a huge number and fail.
  DWORD tick_after = GetTickCount();
  // Read in between, so the multimedia clock lies between the two tick reads.
  EXPECT_LE(static_cast<DWORD>(mm - tick), static_cast<DWORD>(tick_after - tick));
}

TEST(KernelClock, MillisecondClocksWrapAt32Bits) {
  ClockOffsetGuard guard;
  // Put the clock 3 ms before the wrap; unsigned differences stay right across it.
  uint64_t now = platform::MillisecondClock();
  // The subtraction is unsigned and may pass below zero; the cast turns that into a negative
  // offset. With now at 0x100000005 the offset is -8, and the shifted clock reads 0xFFFFFFFD.
  platform::SetMillisecondClockOffsetForTests(static_cast<int64_t>(0x100000000ull - 3 - now));
  DWORD before = timeGetTime();
  EXPECT_GE(before, 0xFFFFFFF0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  DWORD after = timeGetTime();
  DWORD tick = GetTickCount();
  EXPECT_LT(after, before);
  // GetTickCount has to be past the wrap too, which shows that the offset reaches both clocks.
  EXPECT_LT(tick, 0x10000000u);
  // From 0xFFFFFFFD to 0x11 the DWORD difference is 0x14, which is 20, although the later reading
  // is the smaller number.
  EXPECT_GE(static_cast<DWORD>(after - before), 20u);
}

TEST(KernelClock, PerformanceCounterRunsInNanoseconds) {
  LARGE_INTEGER frequency{}, first{}, second{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 1000000000);
  ASSERT_TRUE(QueryPerformanceCounter(&first));
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(QueryPerformanceCounter(&second));
  // At 1000000000 counts a second one count is a nanosecond, so a sleep of at least 2 ms spans
  // 2000000 counts or more.
  EXPECT_GE(second.QuadPart - first.QuadPart, 2000000);
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
  EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}

TEST(MultimediaTimer, DevCapsChecksTheRecordSize) {
  TIMECAPS caps{};
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_GE(caps.wPeriodMax, 1000u);
  // The record itself is valid here, so the size, one byte short, is the sole reason for the
  // refusal.
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps - 1), static_cast<MMRESULT>(TIMERR_NOCANDO));
  EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), static_cast<MMRESULT>(TIMERR_NOCANDO));
}

TEST(MultimediaTimer, PeriodsPairUp) {
  struct Call {
    bool begin;
    UINT period;
    MMRESULT expected;
  };
  // The order of the rows matters, because requests add up per period: 7 is begun twice, so two
  // ends succeed and the third is refused. The end of 7 in the first row group comes before any
  // begin and fails as well.
  const Call calls[] = {
      {true, 0, TIMERR_NOCANDO},   {true, 1000001, TIMERR_NOCANDO}, {false, 7, TIMERR_NOCANDO},
      {true, 7, TIMERR_NOERROR},   {true, 7, TIMERR_NOERROR},       {false, 7, TIMERR_NOERROR},
      {false, 7, TIMERR_NOERROR},  {false, 7, TIMERR_NOCANDO},      {true, 1, TIMERR_NOERROR},
      {false, 1, TIMERR_NOERROR},
  };
  int step = 0;
  for (const Call& call : calls) {
    MMRESULT result = call.begin ? timeBeginPeriod(call.period) : timeEndPeriod(call.period);
    EXPECT_EQ(result, call.expected) << "call " << step << (call.begin ? " begin " : " end ") << call.period;
    ++step;
  }
}

}  // namespace
