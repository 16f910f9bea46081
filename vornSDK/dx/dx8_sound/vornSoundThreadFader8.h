// Changes one sound's volume step by step on a thread of its own, from the
// volume it has when the fade is set up to its lowest or highest allowed
// volume, and can stop the sound at the end.
#pragma once

#include <cstdint>

#include "Thread/vornThreadLoop.h"
#include "VTL/smart_ptr.h"
#include "VTL/synchronized_ptr.h"
#include "dx/dx8_sound/vornSound8.h"

namespace vornSDK::Sound {

class CSoundThreadFader8 : public Thread::CThreadLoop {
 public:
  // Does not start the thread; the terminate time-out is the device's.
  CSoundThreadFader8(const VTL::synchronized_ptr<CSound8>& sound, int32_t startVolume, int32_t endVolume,
                     bool stopAtEnd, int32_t stepCount, int32_t period);
  // Ends the thread ("Failed Terminate" in the log when it does not end).
  ~CSoundThreadFader8() override;

  int32_t GetCurrentVolume() const { return current; }
  int32_t GetStepCount() const { return stepCount; }
  int32_t GetEndVolume() const { return end; }

 protected:
  // Sets the next volume on the line from start to end; after the last step
  // sets the end volume once more and ends the loop.
  bool Step() override;
  // Stops the sound with rewind when asked.
  void OnEnd() override;

 private:
  VTL::synchronized_ptr<CSound8> sound;
  bool stopAtEnd;
  int32_t current;
  int32_t start;
  int32_t end;
  int32_t step = 0;
  int32_t stepCount;
};

// A fader from the sound's volume to its minimum (fadeOut) or maximum over
// `duration` ms in steps of `interval` ms; its thread is not started. A fade
// shorter than one step ends at once at its target volume. Raises
// CNullPointerException for an empty holder.
VTL::smart_ptr<CSoundThreadFader8> StartSoundFade(VTL::synchronized_ptr<CSound8>& sound, bool fadeOut,
                                                   bool stopAtEnd, uint32_t duration, uint32_t interval);

}  // namespace vornSDK::Sound
