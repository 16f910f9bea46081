/*
 * Turns the playing voices into interleaved stereo floats at the mixer's rate. Render clears the
 * output and, under the mixer's lock, MixVoiceLocked picks the MixVoice template that fits each
 * playing voice's sample layout; it adds resampled frames to what earlier voices left there. The
 * position that comes back decides which notifications were reached, and their handles are only
 * collected while the lock is held. Master gain and clamping follow once the voices are summed,
 * and the events are set after the lock is released.
 */
#include "dsound_mixer.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::dsound {

namespace {

// One source frame in 32.32 fixed point: the upper half of a position is the frame number, the
// lower half the fraction of the way to the next frame.
constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr float kScale8 = 1.0f / 128.0f;
constexpr float kScale16 = 1.0f / 32768.0f;

template <bool Eight, int Channels>
inline void ReadFrame(const uint8_t* data, uint32_t frame, float& left, float& right) {
  if constexpr (Eight) {
    const uint8_t* p = data + size_t{frame} * Channels;
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -1.0 and 255 about 0.992.
    left = (static_cast<int>(p[0]) - 128) * kScale8;
    right = Channels == 2 ? (static_cast<int>(p[Channels - 1]) - 128) * kScale8 : left;
  } else {
    const uint8_t* p = data + size_t{frame} * Channels * 2;
    int16_t l;
    std::memcpy(&l, p, 2);
    left = l * kScale16;
    if constexpr (Channels == 2) {
      int16_t r;
      std::memcpy(&r, p + 2, 2);
      right = r * kScale16;
    } else {
      right = left;
    }
  }
}

// Mixes `count` output frames from `pos` on, every one with a following source
// frame inside the buffer. Answers the new position.
template <bool Eight, int Channels>
inline uint64_t MixRun(const uint8_t* data, uint64_t pos, uint64_t step, float* out, uint32_t count,
                       float gl, float gr) {
  // At equal rates and on a whole frame the fraction stays 0, so the samples are taken as they
  // are, without interpolation.
  if (step == kOne && (pos & 0xFFFFFFFFu) == 0) {
    uint32_t frame = static_cast<uint32_t>(pos >> 32);
    for (uint32_t k = 0; k < count; ++k, ++frame) {
      float l, r;
      ReadFrame<Eight, Channels>(data, frame, l, r);
      out[2 * k] += l * gl;
      out[2 * k + 1] += r * gr;
    }
    return pos + uint64_t{count} * kOne;
  }
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t frame = static_cast<uint32_t>(pos >> 32);
    const float t = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    float l0, r0, l1, r1;
    ReadFrame<Eight, Channels>(data, frame, l0, r0);
    ReadFrame<Eight, Channels>(data, frame + 1, l1, r1);
    out[2 * k] += (l0 + (l1 - l0) * t) * gl;
    out[2 * k + 1] += (r0 + (r1 - r0) * t) * gr;
    pos += step;
  }
  return pos;
}

// wraps counts how often a looping voice passed the end, which the final position alone cannot
// tell.
struct MixResult {
  uint64_t position;
  uint64_t wraps;
  bool ended;
};

// Needs at least one frame in the voice, which Render checks: with 0, v.frames - 1 would wrap
// around and end would become a zero divisor.
template <bool Eight, int Channels>
MixResult MixVoice(const Voice& v, uint64_t step, float* out, uint32_t frames) {
  const uint8_t* data = v.memory->data();
  const uint64_t end = uint64_t{v.frames} << 32;
  const uint64_t lastStart = uint64_t{v.frames - 1} << 32;  // below it a next frame exists
  uint64_t pos = v.position;
  uint64_t wraps = 0;
  uint32_t k = 0;
  const float gl = v.gainLeft, gr = v.gainRight;
  while (k < frames) {
    if (pos < lastStart) {
      // Rounded up, so that the run stops at the first position at or past lastStart: 2.5 frames
      // left at a step of 1.0 give 3 output frames.
      uint64_t run = (lastStart - pos + step - 1) / step;
      const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(run, frames - k));
      pos = MixRun<Eight, Channels>(data, pos, step, out + 2 * size_t{k}, n, gl, gr);
      k += n;
    } else {
      // The last frame: it leads back to the first when looping, else it holds.
      const uint32_t frame = static_cast<uint32_t>(pos >> 32);
      const float t = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
      float l0, r0, l1, r1;
      ReadFrame<Eight, Channels>(data, frame, l0, r0);
      if (v.looping) {
        ReadFrame<Eight, Channels>(data, 0, l1, r1);
      } else {
        l1 = l0;
        r1 = r0;
      }
      out[2 * size_t{k}] += (l0 + (l1 - l0) * t) * gl;
      out[2 * size_t{k} + 1] += (r0 + (r1 - r0) * t) * gr;
      ++k;
      pos += step;
    }
    if (pos >= end) {
      if (!v.looping) return {end, 0, true};
      // A division rather than one subtraction, since a large step can cross a short loop several
      // times: position 7 in a loop of 3 frames is 2 wraps and position 1.
      wraps += pos / end;
      pos %= end;
    }
  }
  return {pos, wraps, false};
}

}  // namespace

// The result is an amplitude factor: -2000, which is 20 dB down, gives 10^-1 = 0.1.
float GainOfAttenuation(LONG hundredths) {
  if (hundredths <= DSBVOLUME_MIN) return 0.0f;
  if (hundredths >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// Pan only lowers the far channel and the near one keeps the volume's gain: a pan of 600 leaves
// the left side at 10^-0.3, about half.
void Voice::UpdateGains() {
  const float gain = GainOfAttenuation(volume);
  gainLeft = gain * (pan > 0 ? GainOfAttenuation(-pan) : 1.0f);
  gainRight = gain * (pan < 0 ? GainOfAttenuation(pan) : 1.0f);
}

// The early return keeps a second stop from queuing the events again.
void Voice::StopLocked(std::vector<HANDLE>& fired) {
  if (!playing) return;
  playing = false;
  for (const auto& n : notifications) {
    if (n.dwOffset == DSBPN_OFFSETSTOP) fired.push_back(n.hEventNotify);
  }
}

DWORD Voice::PlayCursorBytes() const {
  return static_cast<DWORD>(position >> 32) * blockAlign;
}

Mixer::Mixer(DWORD rate) : rate_(rate) {}

// Stores the pointer without owning the voice, so a voice must be removed before it is destroyed.
void Mixer::AddLocked(Voice* voice) { voices_.push_back(voice); }

void Mixer::RemoveLocked(Voice* voice) {
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void Mixer::MixVoiceLocked(Voice& v, float* out, uint32_t frames, std::vector<HANDLE>& fired) {
  const DWORD rate = v.frequency ? v.frequency : v.format.nSamplesPerSec;
  // Source frames per output frame in 32.32: 22050 Hz into 44100 Hz is 0.5. The minimum of 1 keeps
  // the division in MixVoice away from zero.
  const uint64_t step = std::max<uint64_t>(1, (uint64_t{rate} << 32) / rate_);
  const uint64_t startCursor = v.position >> 32;
  const bool eight = v.format.wBitsPerSample == 8;
  const bool stereo = v.format.nChannels == 2;
  MixResult r;
  if (eight) {
    r = stereo ? MixVoice<true, 2>(v, step, out, frames) : MixVoice<true, 1>(v, step, out, frames);
  } else {
    r = stereo ? MixVoice<false, 2>(v, step, out, frames) : MixVoice<false, 1>(v, step, out, frames);
  }

  // The cursor went from startCursor to endCursor (counted without wrapping):
  // every notification offset in (startCursor, endCursor] was reached, and the
  // start itself when playback had not reached it yet.
  // A one-shot that ended reached its last frame, not the start again.
  const uint64_t endCursor = r.ended ? v.frames - 1 : r.wraps * v.frames + (r.position >> 32);
  for (const auto& n : v.notifications) {
    if (n.dwOffset == DSBPN_OFFSETSTOP) continue;
    const uint64_t frame = n.dwOffset / v.blockAlign;
    bool reached = v.entryPending && frame == startCursor;
    if (!reached) {
      uint64_t next = frame;
      // Moves an offset at or behind the start to its next pass: with 100 frames and the cursor at
      // 30, frame 10 becomes 110, which is reached only after a wrap.
      if (next <= startCursor) next += ((startCursor - frame) / v.frames + 1) * v.frames;
      reached = next <= endCursor;
    }
    if (reached) fired.push_back(n.hEventNotify);
  }
  v.entryPending = false;

  if (r.ended) {
    // A one-shot buffer stops at its end with the cursor back at the start.
    v.position = 0;
    v.StopLocked(fired);
    v.entryPending = true;
  } else {
    v.position = r.position;
  }
}

void Mixer::Render(float* out, uint32_t frames) {
  static thread_local std::vector<HANDLE> fired;
  fired.clear();
  std::fill(out, out + size_t{frames} * 2, 0.0f);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice* v : voices_) {
      if (v->playing && v->frames > 0) MixVoiceLocked(*v, out, frames, fired);
    }
    const float master = masterGain_;
    for (size_t i = 0; i < size_t{frames} * 2; ++i) {
      out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
    }
    framesMixed_ += frames;
  }
  // A thread woken by an event can take the mixer's lock at once, because it is already free here.
  SignalEvents(fired);
}

void SignalEvents(const std::vector<HANDLE>& events) {
  for (HANDLE h : events) {
    if (h) SetEvent(h);
  }
}

}  // namespace platform::dsound
