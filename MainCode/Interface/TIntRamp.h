// An integer counted from one bound toward the other, by a step each time or,
// with a step of 0 or below, by one every (-step)-th time.
#pragma once

#include <algorithm>
#include <cstdint>

struct TIntRamp {
  int32_t value = 0;
  int32_t from = 0;
  int32_t to = 0;
  int32_t step = 1;
  int32_t subCounter = 0;

  // Toward `to` (forward) or back toward `from`. A value that passes the
  // bound it moves toward is set to it and the answer is false.
  bool Step(bool forward) {
    const bool up = forward ? to >= from : from >= to;
    const int32_t direction = up ? 1 : -1;
    if (step > 0) {
      value += direction * step;
    } else {
      subCounter += direction;
      const int32_t every = step == 0 ? 1 : -step;
      if (subCounter >= every || -subCounter >= every) {
        subCounter = 0;
        value += direction;
      }
    }
    const int32_t high = std::max(from, to);
    const int32_t low = std::min(from, to);
    if (up && value > high) {
      value = high;
      return false;
    }
    if (!up && value < low) {
      value = low;
      return false;
    }
    return true;
  }
  bool AtEnd() const { return value == to; }
};
