/*
 * Plays two motions in a row for an item and returns the hero to neutral after the second.
 */
#include "Char/charstate/THeroItemUseState.h"

#include "Char/composite/TButtonEvent.h"

bool THeroItemUseState::UpdateLogic() {
  if (IsAtLastFrame()) ReturnToNeutral();
  return false;
}

bool THeroItemUseState::UpdateMotion() {
  // The motion test keeps 124 from being restarted at its own end, which lets the logic step see
  // that end.
  if (!StepBodyMotion(false) && CurrentMotion() == UseMotion) StartMotion(FinishMotion);
  return false;
}

void THeroItemUseState::Leave() { Queue().ClearAttackQueue(); }
