/*
 * Paces a loop that calls Wait once a frame. Wait compares the time since the scheduled frame
 * start with the period, sleeps or notes lateness, and moves the schedule on; it also fills the
 * rings from which the rate and load are computed.
 */
#include "AppFrame/vornFrameRateController.h"

namespace vornSDK::AppFrame {

CFrameRateController::CFrameRateController(uint32_t framesPerSecond) { SetFrameRate(framesPerSecond); }

void CFrameRateController::SetFrameRate(uint32_t framesPerSecond) {
  Reset();
  busyTotal = 0;
  frameCount = 0;
  unused = 0;
  ringCount = 0;
  fps = framesPerSecond;
  if (fps != 0) {
    period = 65536000u / fps;
    periodAccumulator = 0;
  }
}

void CFrameRateController::Reset() {
  frameStart = timer.GetTime();
  late = false;
  lateFramesLastSecond = 0;
  lateFramesThisSecond = 0;
}

void CFrameRateController::Wait() {
  const uint32_t now = timer.GetTime();
  if (fps != 0 && frameCount % fps == 0) {
    lateFramesLastSecond = lateFramesThisSecond;
    lateFramesThisSecond = 0;
  }
  frameTimes[ringCount & (RingSize - 1)] = now;
  // Wrapping from 64 to 32 keeps the slot index and still tells a full ring from a filling one.
  if (++ringCount == 2 * RingSize) ringCount = RingSize;
  ++frameCount;
  if (fps == 0) {
    busyTimes[ringCount & (RingSize - 1)] = 0;
    return;
  }
  // Carrying the fraction over avoids drift: at 60 frames a second the waits are 16, 17, 16, 17
  // ms.
  periodAccumulator = (periodAccumulator & 0xFFFFu) + period;
  const uint32_t periodMs = periodAccumulator >> 16;
  const uint32_t elapsed = now - frameStart;
  if (elapsed < periodMs) {
    busyTotal += elapsed;
    busyTimes[ringCount & (RingSize - 1)] = elapsed;
    late = false;
    ClockSleep(periodMs - elapsed);
    frameStart += periodMs;
  } else {
    uint32_t over = elapsed - periodMs;
    if (over >= StallMilliseconds) over = 0;
    late = over >= 3 * periodMs;
    if (late) ++lateFramesThisSecond;
    // A delay short of a stall stays owed, so following frames are shortened to catch up.
    frameStart = now - over;
    busyTimes[ringCount & (RingSize - 1)] = 0;
  }
}

uint32_t CFrameRateController::GetFps() {
  uint32_t span;
  uint32_t intervals;
  if (ringCount < 16) return 0;
  if (ringCount < RingSize) {
    span = frameTimes[ringCount - 1] - frameTimes[ringCount - 16];
    intervals = 15;
  } else {
    // In a full ring the next slot to write holds the oldest time.
    span = frameTimes[(ringCount - 1) & (RingSize - 1)] - frameTimes[ringCount & (RingSize - 1)];
    intervals = 31;
  }
  if (span == 0) return 0;
  // Half the span is added to round to nearest.
  return (span / 2 + intervals * 1000) / span;
}

uint32_t CFrameRateController::GetLoad() {
  if (ringCount < 16) return 0;
  uint32_t sum = 0;
  for (uint32_t i = 0; i < 16; ++i) sum += busyTimes[i];
  return 100 - (fps * sum) / 160;
}

}  // namespace vornSDK::AppFrame
