// The millisecond clock of loops and frame pacing. Every tick timer holds a
// reference to the process-wide shared clock for its lifetime (the first one
// raises the multimedia timer's resolution, the last gives it back).
#pragma once

#include <windows.h>

namespace vornSDK::AppFrame {

// Where tick timers read the time and frame pacing sleeps. The real source is
// the shared clock and Sleep; tests put in a clock that only moves when asked.
class IClockSource {
 public:
  virtual ~IClockSource() = default;
  virtual DWORD Now() = 0;
  virtual void Sleep(DWORD milliseconds) = 0;
};
// Null restores the real source; answers the previous one (null: real).
IClockSource* SetClockSource(IClockSource* source);
DWORD ClockNow();
void ClockSleep(DWORD milliseconds);

class ITickTimer {
 public:
  virtual ~ITickTimer() = default;
  virtual void Restart() = 0;
  virtual DWORD GetTime() = 0;
  virtual void SetTime(DWORD milliseconds) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

class CTickTimer : public ITickTimer {
 public:
  CTickTimer();
  ~CTickTimer() override;
  CTickTimer(const CTickTimer&) = delete;
  CTickTimer& operator=(const CTickTimer&) = delete;

  // Starts counting from 0 again, unpaused.
  void Restart() override;
  // Milliseconds since the start; frozen while paused.
  DWORD GetTime() override;
  void SetTime(DWORD milliseconds) override;
  // Pauses nest: the clock runs again when every Pause has its Resume.
  void Pause() override;
  void Resume() override;

 private:
  DWORD startTime = 0;
  DWORD pauseTime = 0;
  int32_t pauseDepth = 0;
};

}  // namespace vornSDK::AppFrame
