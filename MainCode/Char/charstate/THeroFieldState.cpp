/*
 * Turns the pad's direction and the menu button into motion, turning and requests for the states
 * in which the hero walks freely. TakeMenuButton raises checkPress and Leave lowers it, so the
 * offer does not outlast the state.
 */
#include "Char/charstate/THeroFieldState.h"

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/THeroInput.h"
#include "Char/composite/TButtonEvent.h"
#include "Global/EventServices.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"

namespace {
constexpr int MenuButton = 2;
}

void THeroFieldState::Leave() { Queue().checkPress = 0; }

void THeroFieldState::ChooseWalkMotion(uint8_t direction) {
  if (direction == 0) {
    // Called again while standing, StartMotion would hold the motion at frame 0.
    KeepMotion(StandMotion);
  } else if (CurrentMotion() != WalkStartMotion && CurrentMotion() != WalkMotion) {
    StartMotion(WalkStartMotion);
  }
}

void THeroFieldState::TurnToWalk() {
  const D3DXVECTOR3 walk = owner->GetHeroInput().GetMoveDirection();
  owner->GetControl().TurnToward(&walk, true, TurnRate);
}

void THeroFieldState::TakeMenuButton() {
  if (SharedButtonTracker->IsPressed(MenuButton) && body->hitFloor != 0 && !IsEventBusy()) {
    MenuRequestFlag = 1;
    StartGameEvent("MainMenu", "");
  } else {
    // Reached in each frame that opens no menu: button not pressed, hero in the air, or an event
    // running.
    Queue().checkPress = 1;
  }
}
