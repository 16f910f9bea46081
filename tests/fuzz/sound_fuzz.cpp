// A sound file (RIFF WAVE or Ogg Vorbis): probed, then loaded as a static
// sound and as a streamed one on the manual-clock device, each played for a
// moment. Whatever cannot be loaded must be the silent sound.
#include <dsound.h>
#include <platform/dsound_testing.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "dx/dx8_sound/vornDSound8.h"
#include "dx/dx8_sound/vornDSoundSupport8.h"
#include "dx/dx8_sound/vornStreamSound8.h"
#include "fuzz_support.h"

namespace {

using vornSDK::Sound::CDSound8;

void StartDevice() {
  static const bool started = [] {
    platform::SetSoundDriver(platform::SoundDriver::Manual);
    return CDSound8::GetInstance().Initialize(reinterpret_cast<HWND>(uintptr_t{1}), DSBCAPS_GLOBALFOCUS);
  }();
  if (!started) __builtin_trap();
}

void PlayAWhile(const std::string& name, uint32_t staticLimit) {
  auto sound = CDSound8::GetInstance().LoadSound(name, false, staticLimit);
  const uint64_t unlocks = platform::SoundUnlockCount();
  sound->Play();
  platform::AdvanceSoundClock(4096);
  // A streamed sound decodes on its refill thread: give it one refill.
  if (dynamic_cast<vornSDK::Sound::CStreamSound8*>(sound.get()) != nullptr) {
    platform::WaitForSoundUnlocks(unlocks + 1, 50);
  }
  platform::AdvanceSoundClock(4096);
  sound->Stop(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartDevice();
  const std::string name = vorn_fuzz::WriteScratchFile("sound.wav", data, size);
  { const vornSDK::Sound::CSoundDescriptor8 probe(name, false); }
  PlayAWhile(name, 0xFFFFFFFFu);
  PlayAWhile(name, 0);
  return 0;
}
