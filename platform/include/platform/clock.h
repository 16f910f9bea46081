// The one time source behind the kernel's clocks (GetTickCount, timeGetTime,
// QueryPerformanceCounter), with a seam for tests of the 32-bit wrap.
#pragma once

#include <cstdint>

namespace platform {

// Nanoseconds of the monotonic clock.
uint64_t MonotonicNanoseconds();

// Milliseconds of the monotonic clock plus the test offset, before the 32-bit
// truncation that GetTickCount and timeGetTime apply.
uint64_t MillisecondClock();

// Shifts the millisecond clocks (not the performance counter) by an offset, so a
// test can run them up to the 32-bit wrap. 0 restores the real clock.
void SetMillisecondClockOffsetForTests(int64_t offset_ms);

}  // namespace platform
