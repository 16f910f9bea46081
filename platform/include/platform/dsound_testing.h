// Test and benchmark controls of the sound mixer: which driver a new device
// uses, a clock advanced by hand, the mixed output, and faults to inject.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace platform {

enum class SoundDriver {
  Sdl,     // SDL2 audio output (SDL_AUDIODRIVER chooses the backend; none that opens: silence)
  Manual,  // nothing plays until AdvanceSoundClock mixes
};

// The driver of devices created from now on (Sdl unless changed).
void SetSoundDriver(SoundDriver driver);
SoundDriver GetSoundDriver();

// Faults that devices created from now on show, so that the callers' fallbacks
// can be tested.
struct SoundFaults {
  bool refuseDevice = false;         // DirectSoundCreate8 answers DSERR_NODRIVER
  bool refusePriority = false;       // SetCooperativeLevel above normal fails
  bool refusePrimaryFormat = false;  // SetFormat on the primary buffer fails
  bool refuseBuffers = false;        // CreateSoundBuffer of secondaries fails
};
void SetSoundFaults(const SoundFaults& faults);

// Output rate of the newest live device's mixer (0 when there is none).
DWORD SoundOutputRate();

// Mixes `frames` frames on the newest live manual-clock device: play cursors
// move, one-shot buffers end and notifications are set as if the time had
// passed. The stereo output (left, right interleaved, -1..1) goes to `out`
// (frames * 2 floats) when not null. False when there is no such device.
bool AdvanceSoundClock(uint32_t frames, float* out = nullptr);

// The same, answering the output.
std::vector<float> MixSoundFrames(uint32_t frames);

// Unlock calls on secondary buffers of every device since the process started.
uint64_t SoundUnlockCount();
// Waits until SoundUnlockCount() reaches `target`; false after `milliseconds`.
bool WaitForSoundUnlocks(uint64_t target, DWORD milliseconds);

// Play calls on secondary buffers of every device since the process started.
uint64_t SoundPlayCount();

}  // namespace platform
