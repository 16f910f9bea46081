// The software mixer behind every sound device: the voices of the secondary
// buffers, resampling, volume and pan, play cursors and position notifications.
//
// One lock (Mixer::Mutex) guards the list of voices and every voice's state.
// Sample memory is the exception: callers write locked regions without it, and
// Unlock takes it afterwards so that the mixer sees the new bytes.
#pragma once

#include <dsound.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::dsound {

// Sample memory, shared by a buffer and its duplicates.
using SampleMemory = std::vector<uint8_t>;

struct Voice {
  std::shared_ptr<SampleMemory> memory;
  WAVEFORMATEX format{};
  DWORD flags = 0;
  uint32_t bytes = 0;       // the buffer's size as created
  uint32_t frames = 0;      // whole frames in it
  uint32_t blockAlign = 1;

  bool playing = false;
  bool looping = false;
  uint64_t position = 0;    // play cursor in frames, 32.32 fixed point
  // The frame under the cursor has not been reached by playback yet (a new
  // buffer, SetCurrentPosition, the end of a one-shot): a notification at that
  // very offset fires on the next mix.
  bool entryPending = true;

  LONG volume = DSBVOLUME_MAX;
  LONG pan = DSBPAN_CENTER;
  DWORD frequency = 0;      // 0: the format's own rate
  float gainLeft = 1.0f;
  float gainRight = 1.0f;

  std::vector<DSBPOSITIONNOTIFY> notifications;

  // Recomputes the channel gains from volume and pan.
  void UpdateGains();
  // Stops playback; queues the stop notifications when it was playing.
  void StopLocked(std::vector<HANDLE>& fired);
  // Play cursor in bytes.
  DWORD PlayCursorBytes() const;
};

// Gain of an attenuation in hundredths of a decibel; exactly 0 at -10000.
float GainOfAttenuation(LONG hundredthsOfDecibel);

class Mixer {
 public:
  explicit Mixer(DWORD rate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  std::mutex& Mutex() { return mutex_; }
  DWORD Rate() const { return rate_; }

  // Both with the mutex held.
  void AddLocked(Voice* voice);
  void RemoveLocked(Voice* voice);
  void SetMasterGainLocked(float gain) { masterGain_ = gain; }
  uint64_t FramesMixedLocked() const { return framesMixed_; }

  // Mixes `frames` stereo frames into out (interleaved, -1..1), then sets the
  // events of the notifications that playback reached.
  void Render(float* out, uint32_t frames);

 private:
  void MixVoiceLocked(Voice& voice, float* out, uint32_t frames, std::vector<HANDLE>& fired);

  std::mutex mutex_;
  const DWORD rate_;
  std::vector<Voice*> voices_;
  float masterGain_ = 1.0f;
  uint64_t framesMixed_ = 0;
};

// Sets the events (outside every mixer lock).
void SignalEvents(const std::vector<HANDLE>& events);

// Counts Unlock calls for the test controls.
void CountUnlock();
// Counts a Play call on a secondary buffer (for SoundPlayCount).
void CountPlay();

}  // namespace platform::dsound
