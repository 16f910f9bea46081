/*
 * UpdateMovement holds the hero still during a menu or an event and otherwise handles the
 * equipment keys, walking and the menu button in that order, while UpdateMotion turns the finished
 * start motion into the walk loop.
 */
#include "Char/charstate/THeroTownState.h"

#include "Char/charstate/HeroFieldKeys.h"
#include "Char/composite/TButtonEvent.h"
#include "Global/EventServices.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"

// No attack input is ever queued in town.
bool THeroTownState::UpdateLogic() {
  Queue().checkPress = 0;
  return false;
}

bool THeroTownState::UpdateMovement() {
  // Returning early also leaves the equipment keys and the menu button unread.
  if (MenuRequestFlag != 0 || IsEventBusy()) {
    KeepMotion(StandMotion);
    return ApplyHeroGravity();
  }
  if (IsStandingOrWalking()) HandleEquipmentKeys();
  const uint8_t direction = SharedButtonTracker->direction;
  ChooseWalkMotion(direction);
  if (direction != 0) TurnToWalk();
  TakeMenuButton();
  return ApplyHeroGravity();
}

// No strafing in town.
bool THeroTownState::UpdateMotion() {
  if (!StepBodyMotion(true) && CurrentMotion() == WalkStartMotion) StartMotion(WalkMotion);
  return false;
}
