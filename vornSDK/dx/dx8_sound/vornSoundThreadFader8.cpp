/*
 * Each call of Step moves one sound's volume a fraction of the way from start to end, and the
 * thread loop keeps calling it until it answers false. StartSoundFade reads the sound's volume and
 * limits once, turns duration and interval into a step count and period, and builds the fader
 * around them. OnEnd then stops the sound if asked.
 */
#include "dx/dx8_sound/vornSoundThreadFader8.h"

#include "Common/vornLog.h"
#include "Common/vornPath.h"
#include "Common/vornString.h"
#include "dx/dx8_sound/vornDSound8.h"

namespace vornSDK::Sound {

CSoundThreadFader8::CSoundThreadFader8(const VTL::synchronized_ptr<CSound8>& fadedSound, int32_t startVolume,
                                       int32_t endVolume, bool stop, int32_t steps, int32_t period)
    : Thread::CThreadLoop(static_cast<DWORD>(period < 0 ? 0 : period),
                          CDSound8::GetInstance().GetThreadTerminateTimeout()),
      sound(fadedSound),
      stopAtEnd(stop),
      current(startVolume),
      start(startVolume),
      end(endVolume),
      stepCount(steps) {}

CSoundThreadFader8::~CSoundThreadFader8() {
  // The thread reaches the sound: it ends before the sound is let go.
  const DWORD result = TerminateAndWait(GetTerminateTimeout());
  if (result != 0) {
    Common::WriteLogLine("Failed Terminate",
                         Common::MakeString("%s(%lu)", Common::GetFileName(__FILE__).c_str(), 92ul));
    Abandon();
  }
}

bool CSoundThreadFader8::Step() {
  bool more;
  if (step < stepCount) {
    ++step;
    // Multiplying before dividing, in 64 bits, keeps the fraction: from 0 to -10000 in 4 steps,
    // step 1 gives -2500 and step 3 gives -7500.
    current = static_cast<int32_t>(int64_t{end - start} * step / stepCount + start);
    more = true;
  } else {
    // With a step count of 0 the first call lands here, so the volume jumps straight to the end
    // value.
    step = stepCount;
    current = end;
    more = false;
  }
  sound->SetVolume(current);
  return more;
}

void CSoundThreadFader8::OnEnd() {
  if (stopAtEnd) sound->Stop(true);
}

VTL::smart_ptr<CSoundThreadFader8> StartSoundFade(VTL::synchronized_ptr<CSound8>& sound, bool fadeOut,
                                                   bool stopAtEnd, uint32_t duration, uint32_t interval) {
  const int32_t startVolume = sound->GetVolume();
  const int32_t endVolume = fadeOut ? sound->GetMinVolume() : sound->GetMaxVolume();
  int32_t steps = 0;
  int32_t period = static_cast<int32_t>(interval);
  if (interval > 0) {
    steps = static_cast<int32_t>(static_cast<float>(static_cast<double>(duration) / interval));
    // The period is stretched to cover the remainder: 1000 ms at 300 ms gives 3 steps, then 333 ms
    // each.
    if (steps > 0) period = static_cast<int32_t>(static_cast<float>(static_cast<double>(duration) / static_cast<float>(steps)));
  }
  return VTL::smart_ptr<CSoundThreadFader8>(
      new CSoundThreadFader8(sound, startVolume, endVolume, stopAtEnd, steps, period));
}

}  // namespace vornSDK::Sound
