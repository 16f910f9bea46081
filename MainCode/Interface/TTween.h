// Tweens: a value stepped from a start to an end in a fixed number of frames,
// and a tween that starts over when it ends (once more, or for ever). The menu
// cursor, the arrow markers and the screen effects animate with them.
#pragma once

#include <cstdint>

struct TTween {
  float current = 0.0f;
  float start = 0.0f;
  float end = 0.0f;
  int32_t frame = 0;
  int32_t frames = 0;

  // current becomes the value at `frame` (the start itself at frame 0).
  void Set(float startValue, float endValue, int32_t frameCount, int32_t atFrame);
  // One frame on; at the last frame it stays on the end.
  void Step();
  // The value of the line at the present frame.
  float ValueAtFrame() const;
};

struct TLoopTween {
  static constexpr int32_t Forever = 0x7fffffff;

  int32_t repeatCount = Forever;
  int32_t repeatCounter = 0;
  bool pingPong = false;
  TTween tween;

  TLoopTween() = default;
  TLoopTween(float startValue, float endValue, int32_t frameCount, int32_t repeats = Forever, bool backAndForth = false);

  // One frame on. At its end the tween shows its start again on the next step
  // (or, back and forth, turns and steps once at once), so a cycle of N frames
  // takes N + 1 steps.
  void Step();
  float Value() const { return tween.current; }
};
