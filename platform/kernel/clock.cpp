// Kernel clocks and the multimedia timer over CLOCK_MONOTONIC.
#include <mmsystem.h>
#include <platform/clock.h>
#include <win32/kernel_time.h>

#include <time.h>

#include <atomic>
#include <map>
#include <mutex>

namespace platform {
namespace {

// Shifts MillisecondClock alone; MonotonicNanoseconds and the performance counter ignore it.
// Relaxed order is enough because no other data is published along with the value.
std::atomic<int64_t> g_offset_ms{0};

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;

// Outstanding timeBeginPeriod calls per period. Never destroyed: holders
// release their periods from static destructors and exit handlers, which may
// run after this file's statics are gone.
struct PeriodTable {
  std::mutex lock;
  std::map<UINT, unsigned> counts;
};

PeriodTable& Periods() {
  static PeriodTable* table = new PeriodTable;
  return *table;
}

}  // namespace

uint64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Widening before the multiplication keeps the seconds from overflowing a narrower time_t: 5 s
  // and 250 ns give 5000000250.
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t MillisecondClock() {
  // A negative offset turns into a huge unsigned value and the sum wraps back modulo 2^64, so 5000
  // ms with an offset of -2000 reads 3000.
  return MonotonicNanoseconds() / 1000000u + static_cast<uint64_t>(g_offset_ms.load(std::memory_order_relaxed));
}

void SetMillisecondClockOffsetForTests(int64_t offset_ms) {
  g_offset_ms.store(offset_ms, std::memory_order_relaxed);
}

}  // namespace platform

DWORD WINAPI GetTickCount() { return static_cast<DWORD>(platform::MillisecondClock()); }

DWORD WINAPI timeGetTime() { return static_cast<DWORD>(platform::MillisecondClock()); }

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  count->QuadPart = static_cast<LONGLONG>(platform::MonotonicNanoseconds());
  return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  // One tick is one nanosecond, the unit QueryPerformanceCounter returns; the two must change
  // together.
  frequency->QuadPart = 1000000000;
  return TRUE;
}

MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  if (!caps || size != sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = platform::kPeriodMin;
  caps->wPeriodMax = platform::kPeriodMax;
  return TIMERR_NOERROR;
}

MMRESULT WINAPI timeBeginPeriod(UINT period) {
  if (period < platform::kPeriodMin || period > platform::kPeriodMax) return TIMERR_NOCANDO;
  auto& periods = platform::Periods();
  std::lock_guard<std::mutex> lock(periods.lock);
  // The request is only counted and no timer is reprogrammed. A period seen for the first time
  // starts from 0.
  ++periods.counts[period];
  return TIMERR_NOERROR;
}

MMRESULT WINAPI timeEndPeriod(UINT period) {
  auto& periods = platform::Periods();
  std::lock_guard<std::mutex> lock(periods.lock);
  auto it = periods.counts.find(period);
  if (it == periods.counts.end()) return TIMERR_NOCANDO;
  // Dropping the entry at zero keeps each stored count at 1 or more, so a surplus timeEndPeriod
  // finds nothing and gets TIMERR_NOCANDO instead of wrapping the unsigned count.
  if (--it->second == 0) periods.counts.erase(it);
  return TIMERR_NOERROR;
}
