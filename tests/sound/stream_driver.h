// Drives the manual clock for streamed sounds: playback crosses a block start
// only after the refill thread has answered the previous one, so what plays is
// exactly what the thread wrote.
#pragma once

#include <gtest/gtest.h>
#include <platform/dsound_testing.h>

#include <vector>

#include "dx/dx8_sound/vornStreamSound8.h"

namespace sound_test {

// Stream fixtures: mono 16-bit 44100 Hz, so one block is 32768 frames and each
// output frame is one source sample. Intro samples count down from -1, main
// samples count up from 1 (wrapping below 32000), so every frame names its place.
inline int16_t IntroSample(int i) { return static_cast<int16_t>(-1 - i % 32000); }
inline int16_t MainSample(int i) { return static_cast<int16_t>(1 + i % 32000); }

inline std::vector<int16_t> IntroPart(int frames) {
  std::vector<int16_t> v(frames);
  for (int i = 0; i < frames; ++i) v[i] = IntroSample(i);
  return v;
}
inline std::vector<int16_t> MainPart(int frames) {
  std::vector<int16_t> v(frames);
  for (int i = 0; i < frames; ++i) v[i] = MainSample(i);
  return v;
}

class StreamClock {
 public:
  static constexpr uint32_t kBlockFrames = 32768;
  static constexpr uint32_t kRingFrames = kBlockFrames * 4;

  // Mixes `frames` frames, waiting for one refill after every block start that
  // playback reaches. The cursor is tracked here (the stream plays from 0 after
  // a rewind: call Restart). Appends the left channel as sample values.
  bool Advance(uint32_t frames, std::vector<int>* left = nullptr) {
    while (frames > 0) {
      // Frames until the cursor reaches the next block start (a notification).
      uint32_t toBoundary = kBlockFrames - cursor_ % kBlockFrames;
      if (fresh_) toBoundary = 1;  // the first mix after a start from 0 announces block 0
      const uint32_t n = std::min(frames, toBoundary);
      const uint64_t before = platform::SoundUnlockCount();
      std::vector<float> out(size_t{n} * 2);
      if (!platform::AdvanceSoundClock(n, out.data())) return false;
      if (left) {
        for (uint32_t k = 0; k < n; ++k) left->push_back(static_cast<int>(std::lround(out[2 * k] * 32768.0)));
      }
      cursor_ = (cursor_ + n) % kRingFrames;
      frames -= n;
      if (fresh_ || cursor_ % kBlockFrames == 0) {
        fresh_ = false;
        if (expectRefill_ && !platform::WaitForSoundUnlocks(before + 1, 20000)) {
          ADD_FAILURE() << "no refill after a block start";
          return false;
        }
      }
    }
    return true;
  }
  // After Stop(true), Rewind, or the stream's own end.
  void Restart() {
    cursor_ = 0;
    fresh_ = true;
  }
  // After a pause: resuming inside a block announces nothing.
  void Resume() {}
  // When nothing plays, block starts produce no refill.
  void ExpectRefills(bool expect) { expectRefill_ = expect; }
  uint32_t Cursor() const { return cursor_; }

 private:
  uint32_t cursor_ = 0;
  bool fresh_ = true;
  bool expectRefill_ = true;
};

// Checks that `left` continues the sequence intro (introFrames), then main
// (mainFrames) over and over, from `position` (counted from the start of the
// intro); answers the position after it.
inline uint64_t ExpectSequence(const std::vector<int>& left, uint64_t position, int introFrames, int mainFrames) {
  for (size_t k = 0; k < left.size(); ++k, ++position) {
    int expected;
    if (position < static_cast<uint64_t>(introFrames)) {
      expected = IntroSample(static_cast<int>(position));
    } else {
      expected = MainSample(static_cast<int>((position - introFrames) % mainFrames));
    }
    if (left[k] != expected) {
      ADD_FAILURE() << "frame " << k << " (place " << position << "): " << left[k] << " instead of " << expected;
      return position;
    }
  }
  return position;
}

}  // namespace sound_test
