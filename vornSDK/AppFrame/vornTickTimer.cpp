/*
 * Measures elapsed milliseconds with nested pauses, on the shared clock or on a source set in its
 * place. The time is not stored but taken as the distance from startTime, so SetTime and Resume
 * work by moving that start.
 */
#include "AppFrame/vornTickTimer.h"

#include <atomic>

#include "Thread/vornSharedClock.h"

namespace vornSDK::AppFrame {
namespace {
std::atomic<IClockSource*> clockSource{nullptr};
}

IClockSource* SetClockSource(IClockSource* source) { return clockSource.exchange(source); }

DWORD ClockNow() {
  // Loaded once, so that the source tested is the one called even if another thread exchanges it.
  if (IClockSource* source = clockSource.load()) return source->Now();
  return Thread::CSharedClock::Now();
}

void ClockSleep(DWORD milliseconds) {
  if (IClockSource* source = clockSource.load()) {
    source->Sleep(milliseconds);
    return;
  }
  ::Sleep(milliseconds);
}

CTickTimer::CTickTimer() {
  Thread::CSharedClock::AddReference();
  Restart();
}

CTickTimer::~CTickTimer() { Thread::CSharedClock::ReleaseReference(); }

void CTickTimer::Restart() {
  startTime = ClockNow();
  pauseDepth = 0;
}

// Unsigned subtraction keeps the result right when the millisecond count wraps past zero.
DWORD CTickTimer::GetTime() { return (pauseDepth > 0 ? pauseTime : ClockNow()) - startTime; }

void CTickTimer::SetTime(DWORD milliseconds) { startTime = (pauseDepth > 0 ? pauseTime : ClockNow()) - milliseconds; }

void CTickTimer::Pause() {
  if (pauseDepth == 0) pauseTime = ClockNow();
  ++pauseDepth;
}

void CTickTimer::Resume() {
  if (pauseDepth <= 0) return;  // an unmatched Resume would leave the clock stopped for good
  // Moves the start by the length of the pause: started at 1000, paused at 1500 and resumed at
  // 1800, it becomes 1300, and the time goes on from 500.
  if (--pauseDepth == 0) startTime += ClockNow() - pauseTime;
}

}  // namespace vornSDK::AppFrame
