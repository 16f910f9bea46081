// One slide-and-fade of one 2D element (a menu window, a text line, an arrow
// marker): its x, y and alpha move from a start to an end in a number of frames
// after a delay, with a constant step (mode 0) or a decelerating one (mode 1,
// a quadratic ease-out); any other mode waits and then snaps. Menus keep these
// records by value in one list per element type and step them once a frame
// until all have arrived.
//
// The element type provides the float members x, y and alpha (an arrow marker
// its opacity); one that also has OnArrive() (the menu window) has it called
// on the first moving frame of a move that does not fade out. The element must
// outlive the record.
#pragma once

#include <cstdint>

// The third value a move drives: the element's alpha, or its opacity.
template <class Element>
float& MoveAlpha(Element& element) {
  if constexpr (requires { element.alpha; }) {
    return element.alpha;
  } else {
    return element.opacity;
  }
}

template <class Element>
class TSpriteMove {
 public:
  static constexpr uint16_t Arrived = 0xFFFF;

  // Fills the record (step = (end - start) / frames) and puts the element at
  // the start at once. Answers the record, which the menus copy into a list.
  TSpriteMove& Set(Element* target, float fromX, float fromY, float fromAlpha, float toX, float toY, float toAlpha,
                   uint16_t frameCount, uint16_t delayFrames, uint16_t moveMode) {
    element = target;
    startX = fromX;
    startY = fromY;
    startAlpha = fromAlpha;
    endX = toX;
    endY = toY;
    endAlpha = toAlpha;
    stepX = (endX - startX) / static_cast<float>(frameCount);
    stepY = (endY - startY) / static_cast<float>(frameCount);
    stepAlpha = (endAlpha - startAlpha) / static_cast<float>(frameCount);
    frames = frameCount;
    stepIndex = 1;
    delay = delayFrames;
    mode = moveMode;
    element->x = startX;
    element->y = startY;
    MoveAlpha(*element) = startAlpha;
    return *this;
  }

  // The same from where the element stands: the position moves by (dx, dy),
  // the alpha goes to `toAlpha`.
  TSpriteMove& SetOffset(Element* target, float dx, float dy, float toAlpha, uint16_t frameCount,
                         uint16_t delayFrames, uint16_t moveMode) {
    const float x = target->x, y = target->y, alpha = MoveAlpha(*target);
    return Set(target, x, y, alpha, x + dx, y + dy, toAlpha, frameCount, delayFrames, moveMode);
  }

  // A move that starts where the element stands on its first active frame,
  // after the delay, so that moves of one element can be chained; the
  // element is not touched before.
  TSpriteMove& SetChained(Element* target, float toX, float toY, float toAlpha, uint16_t frameCount,
                          uint16_t delayFrames, uint16_t moveMode) {
    element = target;
    endX = toX;
    endY = toY;
    endAlpha = toAlpha;
    frames = frameCount;
    stepIndex = 1;
    delay = delayFrames;
    mode = moveMode;
    chained = true;
    return *this;
  }

  // One frame: false while waiting or moving, true on the frame the element
  // lands on its end values and on every later call. A move of n frames after
  // a delay of d changes the element on frames d + 1 to d + n - 1 and lands it
  // on frame d + n.
  bool Step() {
    if (delay > 0) {
      --delay;
      return false;
    }
    if (stepIndex < frames) {
      if (stepIndex == 1 && chained) TakeStart();
      if constexpr (requires(Element& e) { e.OnArrive(); }) {
        if (stepIndex == 1 && startAlpha <= endAlpha) element->OnArrive();
      }
      if (mode == 0) {
        Advance(stepX, stepY, stepAlpha);
      } else if (mode == 1) {
        // The weights (n - i) x 2 + 1 over n add up to the whole distance.
        const float weight = static_cast<float>((frames - stepIndex) * 2 + 1);
        const float n = static_cast<float>(frames);
        Advance(weight * stepX / n, weight * stepY / n, weight * stepAlpha / n);
      }
      ++stepIndex;
      return false;
    }
    if (stepIndex == frames) {
      element->x = endX;
      element->y = endY;
      MoveAlpha(*element) = endAlpha;
      stepIndex = Arrived;
    }
    return true;
  }

  Element* element = nullptr;
  float startX = 0.0f, startY = 0.0f, startAlpha = 0.0f;
  float endX = 0.0f, endY = 0.0f, endAlpha = 0.0f;
  float stepX = 0.0f, stepY = 0.0f, stepAlpha = 0.0f;
  uint16_t frames = 0;
  uint16_t stepIndex = 0;
  uint16_t delay = 0;
  uint16_t mode = 0;
  bool chained = false;

 private:
  void TakeStart() {
    startX = element->x;
    startY = element->y;
    startAlpha = MoveAlpha(*element);
    stepX = (endX - startX) / static_cast<float>(frames);
    stepY = (endY - startY) / static_cast<float>(frames);
    stepAlpha = (endAlpha - startAlpha) / static_cast<float>(frames);
  }

  void Advance(float dx, float dy, float dAlpha) {
    element->x += dx;
    element->y += dy;
    MoveAlpha(*element) += dAlpha;
  }
};

// Steps every move of a list once and empties the list when all of them have
// arrived; answers whether the list is finished. A menu's motion pass runs it
// over each of its move lists.
template <class MoveList>
bool StepSpriteMoves(MoveList& moves) {
  bool arrived = true;
  for (auto& move : moves) arrived = move.Step() && arrived;
  if (arrived) moves.clear();
  return arrived;
}
