// The pacing of one loop: a fixed frame period in 1/65536 ms, a sleep for the
// rest of an early frame, late frames (three periods over), resynchronisation
// after a stall, and the measured frame rate and idle share.
#pragma once

#include <windows.h>

#include <cstdint>

#include "AppFrame/vornTickTimer.h"

namespace vornSDK::AppFrame {

class IFrameRateController {
 public:
  virtual ~IFrameRateController() = default;
  virtual void SetFrameRate(uint32_t fps) = 0;
  virtual uint32_t GetFrameRate() = 0;
  virtual uint32_t GetFps() = 0;
  virtual uint32_t GetLoad() = 0;
  virtual uint32_t GetLateFrames() = 0;
  virtual void Reset() = 0;
  virtual void Wait() = 0;
  virtual bool IsLate() = 0;
  virtual void ResetBusyTotal() = 0;
  virtual uint32_t GetBusyTotal() = 0;
  virtual void ResetFrameCount() = 0;
};

class CFrameRateController : public IFrameRateController {
 public:
  static constexpr uint32_t RingSize = 32;
  // A frame this much (ms) over its end or more is a stall: no late mark, the
  // schedule restarts from now.
  static constexpr uint32_t StallMilliseconds = 250;

  explicit CFrameRateController(uint32_t fps);
  ~CFrameRateController() override = default;

  // 0 turns pacing off.
  void SetFrameRate(uint32_t fps) override;
  uint32_t GetFrameRate() override { return fps; }
  // Frames a second measured over the last 31 (at first 15) frames; 0 during
  // the first fifteen frames.
  uint32_t GetFps() override;
  // The idle share of sixteen nominal periods in percent; 0 during the first
  // sixteen frames.
  uint32_t GetLoad() override;
  uint32_t GetLateFrames() override { return lateFramesLastSecond; }
  void Reset() override;
  // Called at the end of every frame: sleeps out the rest of an early frame.
  void Wait() override;
  bool IsLate() override { return late; }
  void ResetBusyTotal() override { busyTotal = 0; }
  uint32_t GetBusyTotal() override { return busyTotal; }
  void ResetFrameCount() override { frameCount = 0; }
  uint32_t GetFrameCount() const { return frameCount; }
  // The period in 1/65536 ms.
  uint32_t GetPeriod() const { return period; }

 private:
  uint32_t fps = 0;
  uint32_t period = 0;
  uint32_t frameStart = 0;
  uint32_t periodAccumulator = 0;
  uint32_t busyTotal = 0;
  uint32_t unused = 0;
  uint32_t frameTimes[RingSize] = {};
  uint32_t busyTimes[RingSize] = {};
  uint32_t ringCount = 0;
  uint32_t frameCount = 0;
  bool late = false;
  uint32_t lateFramesLastSecond = 0;
  uint32_t lateFramesThisSecond = 0;
  CTickTimer timer;
};

}  // namespace vornSDK::AppFrame
