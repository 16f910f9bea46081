// The press rules of the facility screens (the blacksmith, the shops, the
// storage keeper, the requests): a direction moves on its fresh press while it
// is the only direction held, then every second frame from the tenth frame of
// holding; confirm and cancel count only alone and with no direction held,
// and no direction counts in a frame in which either was pressed.
#pragma once

#include <cstdint>

#include "Input/MenuInput.h"

// The direction (1 up, 2 down, 4 left, 8 right) went down alone this frame.
inline bool FacilityFreshPress(const TButtonTracker& tracker, uint32_t direction) {
  if (ConfirmPressed(tracker) || CancelPressed(tracker)) return false;
  return DirectionPressed(tracker, direction) && tracker.direction == direction;
}
// A fresh press, or the repeat of a held direction.
inline bool FacilityMoves(const TButtonTracker& tracker, uint32_t direction) {
  if (FacilityFreshPress(tracker, direction)) return true;
  if (ConfirmPressed(tracker) || CancelPressed(tracker)) return false;
  const uint16_t held = tracker.sameDirectionFrames;
  return tracker.heldDirection == direction && held >= 10 && held % 2 == 0;
}
inline bool FacilityConfirms(const TButtonTracker& tracker) {
  return ConfirmPressed(tracker) && !CancelPressed(tracker) && tracker.direction == 0;
}
inline bool FacilityCancels(const TButtonTracker& tracker) {
  return CancelPressed(tracker) && !ConfirmPressed(tracker) && tracker.direction == 0;
}
