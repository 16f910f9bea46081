/*
 * Measures intervals in ticks of a clock and keeps their count, minimum, maximum and total in
 * milliseconds. Start stores a tick reading; Stop takes a second one and hands the difference to
 * Add, which scales it by the clock's rate. A timer keeps only a pointer to its clock, so a clock
 * passed in must outlive the timer.
 */
#include "Common/vornProfileTimer.h"

#include "Common/vornSystemInfo.h"

#include <platform/cpu.h>
#include <windows.h>

#include <cfloat>

namespace vornSDK::Common {
namespace {

uint64_t PerformanceFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return static_cast<uint64_t>(frequency.QuadPart);
}

}  // namespace

CProfileClock::CProfileClock() {
  CSystemInfo probe;
  // A counter whose rate could not be measured cannot scale intervals: use
  // the performance counter then.
  if (probe.hasTSC && probe.ticksPerSecond != 0) {
    useTSC_ = 1;
    rate_ = probe.ticksPerSecond;
  } else {
    useTSC_ = 0;
    rate_ = PerformanceFrequency();
  }
}

CProfileClock::CProfileClock(bool useTSC, uint64_t rate) : useTSC_(useTSC ? 1 : 0), rate_(rate) {}

uint64_t CProfileClock::GetTicks() const {
  if (useTSC_) return platform::ReadTimeStampCounter();
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return static_cast<uint64_t>(count.QuadPart);
}

const CProfileClock& GetProfileClock() {
  // Built once, on the first call, and shared by the timers that are given no clock of their own.
  static const CProfileClock clock;
  return clock;
}

CProfileTimer::CProfileTimer(const char* name, const char* format)
    : CProfileTimer(name, format, GetProfileClock()) {}

CProfileTimer::CProfileTimer(const char* name, const char* format, const CProfileClock& clock)
    : clock_(&clock), name_(name ? name : "") {
  Reset();
  SetFormat(format);
}

void CProfileTimer::SetFormat(const char* format) { format_ = format ? format : "%f"; }

void CProfileTimer::Reset() {
  count_ = 0;
  // The extremes start reversed so that the first interval replaces both.
  minimum_ = FLT_MAX;
  maximum_ = -FLT_MAX;
  total_ = 0;
}

void CProfileTimer::Start() { startTicks_ = clock_->GetTicks(); }

void CProfileTimer::Stop() {
  stopTicks_ = clock_->GetTicks();
  // Unsigned subtraction gives the right distance even if the counter wraps between the two
  // readings.
  Add(static_cast<int64_t>(stopTicks_ - startTicks_));
}

void CProfileTimer::Add(int64_t ticks) {
  ++count_;
  // For example, 3000 ticks at a rate of 1000000 per second are 3 ms.
  double ms = static_cast<double>(ticks) / static_cast<double>(static_cast<int64_t>(clock_->GetRate())) * 1000.0;
  total_ = static_cast<float>(total_ + ms);
  if (ms < minimum_) minimum_ = static_cast<float>(ms);
  if (ms > maximum_) maximum_ = static_cast<float>(ms);
}

}  // namespace vornSDK::Common
