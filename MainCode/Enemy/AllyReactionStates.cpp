/*
 * Carries a struck ally from the hit to its next decision. The damage state turns the reaction
 * code into a motion on entry, then waits for the last frame or the floor; flinches go straight
 * back to the AI, heavier hits pass through the down state first. A hard landing starts a fresh
 * damage state with code 8, so a bounce is a new, weaker launch rather than a loop inside the old
 * state. The ailment states run on their own counters and ask the AI when these are spent.
 */
#include "Enemy/AllyReactionStates.h"

#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Char/composite/TBattleMethod.h"
#include "Enemy/ChangeStateByAllyAi.h"
#include "Enemy/MonsterReactionSteps.h"
#include "Global/GameState.h"
#include "Status/TAllyStatus.h"

using vornSDK::VTL::smart_ptr;

namespace {

constexpr uint32_t FaintEffect = 267;
constexpr uint32_t FreezeEffect = 295;
constexpr uint32_t ThawEffect = 296;
constexpr uint32_t FreezeVoice = 109;
constexpr uint32_t ThawVoice = 110;
constexpr float BounceStrengthFactor = 0.8f;
// Above this many launch units a landing bounces.
constexpr int32_t BounceLimit = 6;

// A flinch motion by the strength: the first below 2.0, the second below 3.0.
uint32_t ByStrength(float strength, uint32_t first) {
  // The limits belong to the upper step: with `first` 7, a strength of 1.9 gives 7, 2.0 gives 8
  // and 3.0 gives 9.
  if (strength < 2.0f) return first;
  return strength < 3.0f ? first + 1 : first + 2;
}

void Down(TCharacter* ally, uint32_t motion, uint16_t count) {
  ally->ChangeState(smart_ptr<TCharState>(new TAllyDownState(ally, motion, count)));
}

}  // namespace

// ---- damage ------------------------------------------------------------------------------

TAllyDamageState::TAllyDamageState(TCharacter* owner, uint8_t reaction, float strength, uint16_t power)
    : TAllyState(owner), reaction(reaction), strength(strength), power(power) {}

// The power becomes upward speed and the strength speed along z. The first move is made here, on
// entry, before the regular movement step takes over.
void TAllyDamageState::Launch() {
  *displacement = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  *velocity = D3DXVECTOR3(0.0f, static_cast<float>(power) * MoveUnit, strength);
  owner->Move(*velocity);
  owner->SetBodyRank(TCharacter::RankFieldMonster);
}

void TAllyDamageState::Enter() {
  // Codes 8, 9 and 10 must be rewritten here, because UpdateLogic has no branch for them and the
  // state would never end.
  switch (reaction) {
    case 1:
      owner->PlayVoice(100);
      StartMotion(ByStrength(strength, 7));
      break;
    case 2:
      owner->PlayVoice(101);
      StartMotion(ByStrength(strength, 10));
      break;
    case 3:
      owner->PlayVoice(102);
      StartMotion(16);
      break;
    case 4:
      owner->PlayVoice(103);
      StartMotion(13);
      break;
    case 5:
    case 6:
      owner->PlayVoice(reaction == 5 ? 104 : 105);
      StartMotion(16);
      Launch();
      break;
    case 7:
      owner->PlayVoice(106);
      StartMotion(17);
      // An ally slammed while already standing has no fall to wait for; the flag makes UpdateLogic
      // wait for the end of the motion instead.
      if (body->hitFloor != 0) landed = 1;
      owner->SetBodyRank(TCharacter::RankFieldMonster);
      break;
    case 8:
      // A further hit relaunches only when it would rise faster than the body already does; a
      // weaker one leaves speed and motion alone. Power 0 still counts on a falling body, since 0
      // is above a negative speed, and goes straight to the falling motion.
      if (static_cast<float>(power) * MoveUnit > velocity->y) {
        Launch();
        if (power == 0) {
          StartMotion(17);
        } else {
          StartMotion(18);
          // Low launches skip the start of the rise: power 2 begins at frame 4, power 5 at frame
          // 1, and from 6 on the motion plays in full.
          if (power < 6 && *bodyMesh != nullptr) (*bodyMesh)->SetFrame(6u - power);
        }
      }
      reaction = 5;
      break;
    case 9:
      StartMotion(18);
      reaction = 3;
      landed = 1;
      break;
    case 10: {
      const uint32_t frame = CurrentFrame();
      // The stagger is not restarted but set back by MotionFrameMargin frames. The test keeps the
      // unsigned difference from wrapping near the start.
      if (*bodyMesh != nullptr) (*bodyMesh)->SetFrame(frame < MotionFrameMargin ? 0 : frame - MotionFrameMargin);
      reaction = 4;
      break;
    }
    default:
      break;
  }
}

void TAllyDamageState::UpdateLaunch() {
  TCharacter* ally = owner;
  const uint32_t motion = CurrentMotion();
  if (motion == 16 || motion == 18) {
    EndRise(fallCount);
  } else if (motion == 17 && body->hitFloor != 0) {
    PlayLandingReaction(ally, 10, 0.06f);
    if (reaction == 6) {
      Down(ally, 18, 40);
      return;
    }
    // A lift of 7 bounces, one of 6 ends in motion 19. Each bounce keeps 0.8 of the strength, so
    // 2.5 goes on as 2.0.
    const int32_t bounce = BounceLift();
    if (bounce > BounceLimit) {
      // Cleared before the new state starts, or this landing would be taken for the end of the
      // next fall.
      body->hitFloor = 0;
      ally->ChangeState(smart_ptr<TCharState>(
          new TAllyDamageState(ally, 8, strength * BounceStrengthFactor, static_cast<uint16_t>(bounce))));
    } else {
      StartMotion(19);
    }
  } else if (motion == 19 && IsAtLastFrame()) {
    Down(ally, 20, 40);
  }
}

bool TAllyDamageState::UpdateLogic() {
  // Held in a local because the slam branch still needs the ally after ChangeState has replaced
  // this state.
  TCharacter* ally = owner;
  TAllyStatus& allyStatus = *status;
  // The RankFieldMonster set by a launch or slam on entry therefore holds only until the first
  // logic step.
  ally->SetBodyRank(TCharacter::RankCharacter);
  allyStatus.UpdateTarget(*ally);
  switch (reaction) {
    case 1:
    case 2:
      if (IsAtLastFrame()) ChangeStateByAllyAi(allyStatus, ally);
      break;
    case 3:
      if (IsAtLastFrame()) Down(ally, 20, 30);
      break;
    case 4:
      if (IsAtLastFrame()) Down(ally, 14, 30);
      break;
    case 5:
    case 6:
      UpdateLaunch();
      break;
    case 7:
      // Two ways to the rebound: an ally slammed on the ground waits for the last frame, one
      // slammed in the air for the floor. Both go on as code 8 with strength and power unchanged.
      if ((landed == 1 && IsAtLastFrame()) || (landed == 0 && body->hitFloor != 0)) {
        body->hitFloor = 0;
        ally->ChangeState(smart_ptr<TCharState>(new TAllyDamageState(ally, 8, strength, power)));
        PlayLandingReaction(ally, 10, 0.08f);
      }
      break;
    default:
      break;
  }
  return false;
}

bool TAllyDamageState::UpdateMovement() {
  MoveInReaction(*owner, reaction, CurrentMotion(), CurrentFrame(), fallCount);
  return false;
}

bool TAllyDamageState::UpdateMotion() {
  // Only the knock-back chains motions here; launches change theirs in UpdateLaunch.
  if (!StepBodyMotion(false) && reaction == 3) ChainKnockBack(landed);
  return false;
}

void TAllyDamageState::Leave() { owner->SetBodyRank(TCharacter::RankCharacter); }

// ---- down --------------------------------------------------------------------------------

TAllyDownState::TAllyDownState(TCharacter* owner, uint32_t motion, uint16_t count)
    : TAllyState(owner), motion(motion), count(count) {}

void TAllyDownState::Enter() {
  StartMotion(motion);
  TBattleMethod& method = owner->GetBattleMethod();
  // Set once on entry, with the same 90 whatever motion and count the caller chose.
  method.noHitEffectFlag = 1;
  method.noHitCountdown = 90;
}

bool TAllyDownState::UpdateLogic() {
  // Keeps the target current while the ally lies, so that the decision at the last frame does not
  // rest on an old one.
  status->UpdateTarget(*owner);
  if (IsAtLastFrame()) ChangeStateByAllyAi(*status, owner);
  return false;
}

bool TAllyDownState::UpdateMotion() {
  if (!StepBodyMotion(false)) ChainDown(count);
  return false;
}

// ---- ailments ----------------------------------------------------------------------------

void TAllyAilment1State::Enter() {
  effect = PlayOn(owner, FaintEffect, D3DXVECTOR3(0.0f, 0.5f, 0.0f), 1.0f);
  // Nothing in this state looks for a target again, so with lifetime left the next decision leads
  // to idling or following, not to an AI action.
  status->TargetFound = 0;
  StartMotion(22);
}

bool TAllyAilment1State::UpdateLogic() {
  if (IsAtLastFrame()) ChangeStateByAllyAi(*status, owner);
  return false;
}

bool TAllyAilment1State::UpdateMotion() {
  if (StepBodyMotion(false)) return false;
  switch (CurrentMotion()) {
    case 22:
      StartMotion(23);
      break;
    case 23:
      if (count != 0) --count;
      // Counted down at the end of a play: from 5, the first four ends leave 4 to 1 and repeat
      // motion 23, the fifth leaves 0 and starts 24.
      StartMotion(count != 0 ? 23 : 24);
      break;
    default:
      break;
  }
  return false;
}

void TAllyAilment3State::Enter() {
  effect = PlayOn(owner, FreezeEffect, D3DXVECTOR3(0.0f, 0.5f, 0.0f), 1.0f);
  owner->GetBattleMethod().kind2Timer = 0;
  owner->SetKeyFlag(0);
  owner->PlayVoice(FreezeVoice);
}

bool TAllyAilment3State::UpdateLogic() {
  if (frames != 0) --frames;
  // The zero is kept, so if the AI names no state the question is put again on the next step.
  if (frames == 0) ChangeStateByAllyAi(*status, owner);
  return false;
}

bool TAllyAilment3State::UpdateMotion() {
  // The pose is kept; only a slide on the level is stopped.
  displacement->x = 0.0f;
  displacement->z = 0.0f;
  return false;
}

void TAllyAilment3State::Leave() {
  owner->PlayVoice(ThawVoice);
  EndEffect(effect);
  PlayOn(owner, ThawEffect, D3DXVECTOR3(0.0f, 0.5f, 0.0f), 1.0f);
  // Undoes the switch made in Enter; without it the motion keys would stay off after the thaw.
  owner->SetKeyFlag(1);
}
