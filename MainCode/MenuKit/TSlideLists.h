// The three lists of pending slides every menu screen keeps (its windows, its
// text lines, its arrow markers), stepped together once a frame. A screen does
// its set-up work only on a frame where all three are finished, and reads no
// input while any slide runs.
#pragma once

#include <list>

#include "MenuKit/TSpriteMove.h"

template <class Window, class Text, class Marker>
struct TSlideLists {
  using WindowMove = TSpriteMove<Window>;
  using TextMove = TSpriteMove<Text>;
  using MarkerMove = TSpriteMove<Marker>;

  // Steps every slide of the three lists once; a list whose slides have all
  // arrived is emptied. True when all three lists are finished (or empty).
  bool Step() {
    const bool windowsDone = StepSpriteMoves(windowMoves);
    const bool textsDone = StepSpriteMoves(textMoves);
    const bool markersDone = StepSpriteMoves(markerMoves);
    return windowsDone && textsDone && markersDone;
  }
  bool Running() const { return !windowMoves.empty() || !textMoves.empty() || !markerMoves.empty(); }
  void Clear() {
    windowMoves.clear();
    textMoves.clear();
    markerMoves.clear();
  }

  std::list<WindowMove> windowMoves;
  std::list<TextMove> textMoves;
  std::list<MarkerMove> markerMoves;
};
