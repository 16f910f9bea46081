/*
 * Plays the hero's fall, marks the game as over and then waits for a button. Enter turns the death
 * kind into a phase, and the phase decides which branch the later steps take. In the backward fall
 * UpdateMotion chains motions 14, 15 and 17 by their ends; in the air UpdateLogic does it by speed
 * and ground contact. When no impact is due and the motion has ended, UpdateLogic counts the wait.
 */
#include "Char/charstate/THeroDeathState.h"

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Char/composite/TBattleMethod.h"
#include "Char/composite/TButtonEvent.h"
#include "Global/EventServices.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Sound/TSoundManager.h"

namespace {

// Phases: 3 falling backwards, 4 collapsing, 5 and 6 in the air.
constexpr uint8_t FallBack = 3;
constexpr uint8_t Collapse = 4;
constexpr uint8_t Airborne = 5;
constexpr uint8_t AirborneToo = 6;
constexpr uint32_t LandingMotion = 17;
constexpr uint32_t CollapseImpactFrame = 39;
constexpr uint32_t AttackButtons = 0x30;
constexpr float SlideBack = 0.03f;

}  // namespace

THeroDeathState::THeroDeathState(TCharacter* owner, uint8_t deathKind) : THeroState(owner), phase(deathKind) {}

void THeroDeathState::Enter() {
  switch (phase) {
    case 0:
    case 1:
      phase = FallBack;
      StartMotion(14);
      break;
    case 2:
      phase = Collapse;
      StartMotion(11);
      break;
    case 7:
      // This kind starts no motion of its own: the one already running goes on, and the phase fits
      // it to ground or air.
      phase = body->hitFloor != 0 ? FallBack : Airborne;
      break;
    default:
      break;
  }
  Queue().ClearAttackQueue();
  owner->SetBodyRank(TCharacter::RankNone);
  if (owner->HasBattleMethod()) {
    TBattleMethod& method = owner->GetBattleMethod();
    method.kind5Timer = 0;
    method.kind2Timer = 0;
  }
  GameOverFlag = 1;
  GetSoundManager()->PlayGameOverBgm();
}

void THeroDeathState::PlayCollapse(uint16_t frames, float strength) {
  PlayAttachedEffect(258, owner->GetBodyNode().get(), D3DXVECTOR3(0.0f, 0.0f, 0.0f), 1.0f, owner);
  ShakeCurrentCamera(1, frames, strength, 0);
}

bool THeroDeathState::UpdateLogic() {
  const uint32_t motion = CurrentMotion();
  // Leaving out the landing motion makes the impact happen once; after it the end test further
  // down is reached.
  if ((phase == Airborne || phase == AirborneToo) && motion != LandingMotion) {
    if (body->hitFloor != 0) {
      PlayCollapse(10, 0.06f);
      StartMotion(LandingMotion);
    } else if ((motion == 14 || motion == 16) && velocity->y < 0.0f) {
      // A downward speed means the top of the flight is passed, so the falling motion takes over.
      StartMotion(15);
    }
  } else if (phase == FallBack && motion == LandingMotion && CurrentFrame() == 0) {
    // UpdateMotion starts motion 17 after this step and advances it after the next, so frame 0 is
    // met a single time.
    PlayCollapse(5, 0.04f);
  } else if (phase == Collapse && motion == 11 && CurrentFrame() == CollapseImpactFrame) {
    PlayCollapse(5, 0.04f);
  } else if (IsAtLastFrame()) {
    WORD pressed = 0;
    if (SharedInput) SharedInput->GetButtonTrigger(&pressed, true);
    ++waitCounter;
    // The count is raised before the test, so a press in the 300th counted frame is accepted and
    // one in the 299th is ignored. Either bit of the mask is enough.
    if (waitCounter >= GameOverWait && (pressed & AttackButtons) != 0) {
      GetSoundManager()->PlaySe(1, 0, false, true);
      StartGameEvent("TitleChange", "");
    }
  }
  return false;
}

bool THeroDeathState::UpdateMovement() {
  Fall(MoveUnit);
  // Added to the gravity step: 0.03 a frame, so 10 frames ask for 0.3, until the last motion of
  // the chain has ended.
  if (phase == FallBack && !IsAtLastFrame()) owner->Move(D3DXVECTOR3(0.0f, 0.0f, SlideBack));
  return false;
}

bool THeroDeathState::UpdateMotion() {
  // The mesh step stands first in the condition so that it runs in every phase, including those
  // that chain no motions here.
  if (StepBodyMotion(false) || phase != FallBack || !IsAtLastFrame()) return false;
  const uint32_t motion = CurrentMotion();
  if (motion == 14) {
    StartMotion(15);
  } else if (motion == 15) {
    StartMotion(LandingMotion);
  }
  return false;
}
