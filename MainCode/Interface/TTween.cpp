/*
 * Interpolates linearly between two values over a whole number of frames, and repeats such runs.
 * The looping tween steps the plain one up to its last frame, then counts the finished run and
 * rewinds it.
 */
#include "Interface/TTween.h"

#include <utility>

void TTween::Set(float startValue, float endValue, int32_t frameCount, int32_t atFrame) {
  start = startValue;
  end = endValue;
  frames = frameCount;
  frame = atFrame;
  // The start is taken directly at frame 0, so a tween of 0 frames set there never divides by
  // zero.
  current = frame == 0 ? start : ValueAtFrame();
}

float TTween::ValueAtFrame() const {
  return start + (end - start) * static_cast<float>(frame) / static_cast<float>(frames);
}

void TTween::Step() {
  if (frame < frames) {
    ++frame;
    current = ValueAtFrame();
  } else {
    frame = frames;
    current = end;
  }
}

TLoopTween::TLoopTween(float startValue, float endValue, int32_t frameCount, int32_t repeats, bool backAndForth)
    : repeatCount(repeats), pingPong(backAndForth) {
  tween.Set(startValue, endValue, frameCount, 0);
}

void TLoopTween::Step() {
  if (tween.frame < tween.frames) {
    tween.Step();
    return;
  }
  tween.current = tween.end;
  tween.frame = tween.frames;
  if (repeatCount != Forever) {
    if (repeatCounter >= repeatCount) return;
    // A count of 2 plays two runs: the second end returns here and the value rests on it.
    if (++repeatCounter >= repeatCount) return;
  }
  if (pingPong) {
    // After 0 to 10 in 5 frames, the next step shows 8, not 10 again.
    std::swap(tween.start, tween.end);
    tween.frame = 0;
    tween.current = tween.start;
    tween.Step();
  } else {
    tween.frame = 0;
    tween.current = tween.start;
  }
}
