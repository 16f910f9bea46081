// The presses every menu (the field menus, the facility screens) reads off a
// button tracker: confirm and cancel, the four directions and a direction's
// repeat while it is held.
#pragma once

#include <cstdint>

#include "Input/TButtonTracker.h"

inline constexpr uint32_t MenuConfirmPress = 0x2;  // pad button 0x10 went down
inline constexpr uint32_t MenuCancelPress = 0x20;  // pad button 0x20 went down
inline constexpr uint32_t MenuButtonPress = 0x200;  // pad button 0x40 went down

inline bool ConfirmPressed(const TButtonTracker& tracker) { return (tracker.buttons & MenuConfirmPress) != 0; }
inline bool CancelPressed(const TButtonTracker& tracker) { return (tracker.buttons & MenuCancelPress) != 0; }
inline bool MenuButtonPressed(const TButtonTracker& tracker) { return (tracker.buttons & MenuButtonPress) != 0; }
// The direction (1 up, 2 down, 4 left, 8 right) went down this frame.
inline bool DirectionPressed(const TButtonTracker& tracker, uint32_t direction) {
  return (tracker.directionBits & direction) != 0;
}
// A fresh press, or the direction held alone for at least `from` frames, on
// every `every`-th of them.
inline bool DirectionRepeats(const TButtonTracker& tracker, uint32_t direction, uint16_t from, uint16_t every) {
  if (DirectionPressed(tracker, direction)) return true;
  const uint16_t held = tracker.sameDirectionFrames;
  return tracker.heldDirection == direction && held >= from && held % every == 0;
}

// The facility screens' tests. Confirm or cancel: pressed without the other
// and with no direction held. Up or down: held alone with neither button
// pressed, on the press, then from 10 frames held on every second. Left or
// right: pressed and held alone with neither button pressed; no repeat.
inline bool FacilityDecidePasses(const TButtonTracker& tracker) {
  return ConfirmPressed(tracker) && !CancelPressed(tracker) && tracker.direction == 0;
}
inline bool FacilityCancelPasses(const TButtonTracker& tracker) {
  return CancelPressed(tracker) && !ConfirmPressed(tracker) && tracker.direction == 0;
}
inline bool FacilityVerticalPasses(const TButtonTracker& tracker, uint32_t direction) {
  if (ConfirmPressed(tracker) || CancelPressed(tracker) || tracker.direction != direction) return false;
  return DirectionRepeats(tracker, direction, 10, 2);
}
inline bool FacilitySidewaysPasses(const TButtonTracker& tracker, uint32_t direction) {
  if (ConfirmPressed(tracker) || CancelPressed(tracker)) return false;
  return DirectionPressed(tracker, direction) && tracker.direction == direction;
}
