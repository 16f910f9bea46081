/*
 * Plays the hero's reaction to a hit, from the first motion to the hand-over that ends it. Enter
 * picks motion and voice by weight and rewrites some weights, and the update methods work with the
 * rewritten value. UpdateMovement integrates the velocity, UpdateLogic turns floor contact,
 * ceiling contact and last frames into new motions or states, and UpdateMotion chains the motions
 * of weight 3. Weights 1 and 2 return to neutral, 3 to 6 pass to THeroDownState, and 7 first hands
 * over to a second THeroKnockbackState of weight 8.
 */
#include "Char/charstate/THeroKnockbackState.h"

#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Char/charstate/THeroWeaponSkillStates.h"
#include "Char/composite/TBattleMethod.h"
#include "Char/composite/TButtonEvent.h"
#include "Camera/CurrentCamera.h"
#include "Global/GameState.h"
#include "Sound/TSoundManager.h"
#include "Status/THeroStatus.h"

using namespace vornSDK;

namespace {

constexpr uint32_t DownCounterClass = 0x200;
// The fall of a knock-down: airborne frames x 0.007 + 0.011 a frame.
constexpr float KnockDownGrowth = 0.007f;
constexpr float KnockDownFall = 0.011f;
constexpr float SlideBack = 0.03f;
constexpr float DownSlide = 0.1f;
constexpr float DownFall = 0.02f;

// Picks one of three neighbouring motions; the limits 2 and 3 belong to the stronger side. With
// first = 5, a strength of 1.9 gives 5, 2.0 gives 6 and 3.0 gives 7.
uint32_t ByStrength(float strength, uint32_t first) {
  if (strength < 2.0f) return first;
  return strength < 3.0f ? first + 1 : first + 2;
}

}  // namespace

THeroKnockbackState::THeroKnockbackState(TCharacter* owner, uint8_t weight, float strength, uint16_t lift)
    : THeroState(owner), weight(weight), strength(strength), lift(lift) {}

// Overwrites the old velocity instead of adding to it and takes the first step at once. A lift of
// 10 starts at 10 x MoveUnit, which UpdateMovement uses up in about 10 airborne frames.
void THeroKnockbackState::Launch() {
  *displacement = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  *velocity = D3DXVECTOR3(0.0f, static_cast<float>(lift) * MoveUnit, strength);
  owner->Move(*velocity);
}

void THeroKnockbackState::Enter() {
  // A weight no reaction knows plays as the lightest flinch.
  if (weight == 0 || weight > 10) weight = 1;
  switch (weight) {
    case 1:
      owner->PlayVoice(200);
      StartMotion(ByStrength(strength, 5));
      break;
    case 2:
      owner->PlayVoice(201);
      StartMotion(ByStrength(strength, 8));
      break;
    case 3:
      owner->PlayVoice(202);
      StartMotion(14);
      break;
    case 4:
      owner->PlayVoice(203);
      StartMotion(11);
      break;
    case 5:
    case 6:
      owner->PlayVoice(weight == 5 ? 204 : 205);
      StartMotion(14);
      Launch();
      break;
    case 7:
      owner->PlayVoice(206);
      StartMotion(15);
      // With the hero already on the floor, contact cannot mark the landing, so the bounce waits
      // for the last frame of motion 15.
      if (body->hitFloor != 0) landedAtStart = 1;
      break;
    case 8:
      // The bounce relaunches only if that rises faster than the present velocity; either way it
      // goes on as weight 5, whose landing branch ends it.
      if (static_cast<float>(lift) * MoveUnit > velocity->y) {
        StartMotion(16);
        Launch();
      }
      weight = 5;
      break;
    case 9:
      // Weights 9 and 10 start no motion and no voice: what is playing carries on under the rules
      // of 3 or 4.
      weight = 3;
      break;
    case 10:
      weight = 4;
      break;
    default:
      break;
  }
  // Presses from before the hit are dropped, so only a dual input made during the flinch can set
  // off TryClassCounter.
  Queue().ClearAttackQueue();
}

void THeroKnockbackState::Leave() { Queue().ClearAttackQueue(); }

bool THeroKnockbackState::TryClassCounter() {
  // Class and input are tested before the payment, so a flinch without them costs nothing.
  if (heroStatus->GetCurrentClass().classBit != DownCounterClass || Queue().FindDualAttack() == 0) return false;
  if (!heroStatus->PayClassSkillCost(0, true)) return false;
  owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroSkillStateDRD(owner, 0)));
  return true;
}

bool THeroKnockbackState::UpdateLogic() {
  Queue().AddAttackQueue();
  const uint32_t motion = CurrentMotion();
  const bool last = IsAtLastFrame();
  switch (weight) {
    case 5:
    case 6:
      if (body->hitFloor != 0 && motion != 17) {
        // Copy what the landing needs: the hand-over may end this state.
        TCharacter* hero = owner;
        hero->ChangeState(VTL::smart_ptr<TCharState>(new THeroDownState(hero, weight == 5 ? 17 : 16)));
        PlayLandingReaction(hero, 10, 0.06f);
      } else if (motion == 14 || motion == 16) {
        if (velocity->y < 0.0f) {
          StartMotion(15);
        } else if (body->hitCeiling != 0) {
          StartMotion(15);
          // The rest of the rise is cancelled and the growing fall of motion 15 starts from its
          // first frame.
          velocity->y = 0.0f;
          airborneFrames = 0;
          ShakeCurrentCamera(1, 10, 0.06f, 0);
          GetSoundManager()->PlaySe(304, 0, false, true);
        }
      }
      break;
    case 7:
      if ((landedAtStart == 1 && last) || (landedAtStart == 0 && body->hitFloor != 0)) {
        StartMotion(16);
        // If the contact stayed set, the next state, by then of weight 5, would take it for its
        // own landing and go down at once.
        body->hitFloor = 0;
        TCharacter* hero = owner;
        hero->ChangeState(VTL::smart_ptr<TCharState>(new THeroKnockbackState(hero, 8, strength, lift)));
        PlayLandingReaction(hero, 10, 0.08f);
      }
      break;
    case 1:
    case 2:
      if (last) {
        ReturnToNeutral();
      } else {
        TryClassCounter();
      }
      break;
    case 3:
      if (last) {
        owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroDownState(owner, 18)));
      } else if (motion == 17 && CurrentFrame() == 0) {
        PlayLandingReaction(owner, 5, 0.04f);
      }
      break;
    case 4:
      if (last) {
        TCharacter* hero = owner;
        PlayLandingReaction(hero, 5, 0.04f);
        hero->ChangeState(VTL::smart_ptr<TCharState>(new THeroDownState(hero, 12)));
      }
      break;
    default:
      break;
  }
  return false;
}

bool THeroKnockbackState::UpdateMovement() {
  *displacement = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  if (body->hitFloor != 0) {
    *velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  } else {
    float fall = MoveUnit;
    if ((weight == 5 || weight == 6) && CurrentMotion() == 15) {
      fall = MoveUnit + static_cast<float>(airborneFrames) * FallAcceleration;
      ++airborneFrames;
    } else if (weight == 7) {
      // From rest, the first three frames subtract 0.011, 0.018 and 0.025, which leaves a downward
      // speed of 0.054.
      fall = static_cast<float>(airborneFrames) * KnockDownGrowth + KnockDownFall;
      ++airborneFrames;
    }
    velocity->y -= fall;
    owner->Move(*velocity);
  }
  // Applied on the floor too, where the velocity has just been zeroed.
  if (weight == 3) owner->Move(D3DXVECTOR3(0.0f, 0.0f, SlideBack));
  return false;
}

bool THeroKnockbackState::UpdateMotion() {
  if (StepBodyMotion(false) || !IsAtLastFrame()) return false;
  if (weight == 3) {
    const uint32_t motion = CurrentMotion();
    if (motion == 14) {
      StartMotion(15);
    } else if (motion == 15) {
      StartMotion(17);
    }
  }
  return false;
}

THeroDownState::THeroDownState(TCharacter* owner, uint32_t startingMotion)
    : THeroState(owner), startingMotion(startingMotion) {}

void THeroDownState::Enter() {
  StartMotion(startingMotion);
  if (owner->HasBattleMethod()) {
    TBattleMethod& method = owner->GetBattleMethod();
    method.noHitEffectFlag = 1;
    method.noHitCountdown = NoHitFrames;
  }
}

bool THeroDownState::UpdateLogic() {
  Queue().AddAttackQueue();
  // The test names no motion, so a motion with a successor gets past it only if UpdateMotion has
  // started the next one before its last frame is seen here.
  if (IsAtLastFrame()) ReturnToNeutral();
  return false;
}

bool THeroDownState::UpdateMovement() {
  Fall(DownFall);
  const uint32_t motion = CurrentMotion();
  if (motion == 15 || motion == 16) owner->Move(D3DXVECTOR3(0.0f, 0.0f, DownSlide));
  return false;
}

bool THeroDownState::UpdateMotion() {
  if (!StepBodyMotion(false) && IsAtLastFrame()) {
    const uint32_t motion = CurrentMotion();
    if (motion == 17) {
      StartMotion(18);
    } else if (motion == 16) {
      StartMotion(15);
    } else if (motion == 15) {
      StartMotion(17);
    } else if (downLoops != 0) {
      // Motions 15 to 17 are handled above and use up no loops. Motion 18 or 12 is replayed 10
      // times, 11 plays in all, before 19 or 13 follows.
      --downLoops;
      StartMotion(motion);
    } else if (motion == 12) {
      StartMotion(13);
    } else if (motion == 18) {
      StartMotion(19);
    }
  }
  // Tested after the chain above, so a 17 begun in this same call gets its reaction on frame 0.
  if (CurrentMotion() == 17 && CurrentFrame() == 0) PlayLandingReaction(owner, 5, 0.04f, false);
  return false;
}
