// LOCAL STAND-IN (not for main): replaced by the shell's motion record.
#pragma once

#include <cstdint>

template <class TElement>
struct TSpriteMove {
  TElement* element = nullptr;
  float startX = 0, startY = 0, startAlpha = 0;
  float endX = 0, endY = 0, endAlpha = 0;
  float stepX = 0, stepY = 0, stepAlpha = 0;
  uint16_t frames = 0;
  uint16_t stepIndex = 1;
  uint16_t delay = 0;
  uint16_t mode = 0;

  static TSpriteMove Set(TElement* e, float sx, float sy, float sa, float ex, float ey, float ea, uint16_t n,
                         uint16_t d, uint16_t m) {
    TSpriteMove r;
    r.element = e;
    r.startX = sx, r.startY = sy, r.startAlpha = sa;
    r.endX = ex, r.endY = ey, r.endAlpha = ea;
    // The even share of the way per frame; n must be at least 1, as it is the divisor.
    r.stepX = (ex - sx) / n, r.stepY = (ey - sy) / n, r.stepAlpha = (ea - sa) / n;
    r.frames = n, r.stepIndex = 1, r.delay = d, r.mode = m;
    // The element jumps to its start at once and waits there through the delay.
    e->x = sx, e->y = sy, e->alpha = sa;
    return r;
  }
  bool Step() {
    if (delay > 0) {
      --delay;
      return false;
    }
    if (stepIndex < frames) {
      if (mode == 0) {
        element->x += stepX, element->y += stepY, element->alpha += stepAlpha;
      } else if (mode == 1) {
        // Slows towards the end: over 16 pixels in 4 frames stepX is 4 and w runs 7, 5, 3, moving
        // 7, 5 and 3 pixels; the landing covers the last one.
        const int w = (frames - stepIndex) * 2 + 1;
        element->x += w * stepX / frames;
        element->y += w * stepY / frames;
        element->alpha += w * stepAlpha / frames;
      }
      ++stepIndex;
      return false;
    }
    // The exact end values remove rounding drift, and 0xFFFF makes later calls return true without
    // touching the element.
    if (stepIndex == frames) {
      element->x = endX, element->y = endY, element->alpha = endAlpha;
      stepIndex = 0xFFFF;
    }
    return true;
  }
};
