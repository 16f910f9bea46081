/*
 * Plays out a hit on a field enemy: flinches, knock-backs, launches with bounces, and the time
 * spent lying down. Enter turns the reaction number into a first motion and, for launches, a
 * velocity; some numbers are then rewritten to the one whose update path they share. UpdateLogic
 * waits for a landing or the last frame and then lets the AI think again, starts a further damage
 * state for a bounce, or moves to the down state. Leaving the down state sets a no-hit countdown.
 */
#include "Enemy/EnemyReactionStates.h"

#include <algorithm>

#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Common/vornRandom.h"
#include "Enemy/MonsterReactionSteps.h"
#include "Enemy/TEnemyBattleMethod.h"
#include "Global/GameState.h"
#include "Status/TEnemyStatus.h"
#include "Status/TMonsterData.h"

using vornSDK::VTL::smart_ptr;

namespace {

constexpr float DownGravity = 0.02f;
constexpr float BounceForceFactor = 0.8f;
// Above this many launch units a landing bounces.
constexpr int32_t BounceLiftLimit = 6;

// A flinch motion by the force: the first below 2.0, the second below 3.0.
uint32_t ByForce(float force, uint32_t first) {
  // With first 7, a force of 1.9 gives motion 7, 2.0 gives 8 and 3.0 gives 9. Reaction 1 thus uses
  // 7 to 9 and reaction 2 uses 10 to 12.
  if (force < 2.0f) return first;
  return force < 3.0f ? first + 1 : first + 2;
}

}  // namespace

TEnemyDamageState::TEnemyDamageState(TCharacter* owner, uint8_t reaction, float force, uint16_t lift)
    : TEnemyState(owner), reaction(reaction), force(force), lift(lift) {}

// Replaces the old velocity instead of adding to it and moves the body once at once. The field
// monster rank set here lasts until the next UpdateLogic, which puts the character rank back.
void TEnemyDamageState::Launch(float speed) {
  *displacement = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  *velocity = D3DXVECTOR3(0.0f, speed, force);
  owner->Move(*velocity);
  owner->SetBodyRank(TCharacter::RankFieldMonster);
}

void TEnemyDamageState::Enter() {
  TEnemyBattleMethod* method = Method();
  // Asks for a fresh decision after the hit, unless the kind 2 timer is still running. The last
  // chaser of a target answers the flag with its after-damage AI id.
  status->Rethink = method == nullptr || method->kind2Timer == 0 ? 1 : 0;
  switch (reaction) {
    case 1:
      StartMotion(ByForce(force, 7));
      break;
    case 2:
      StartMotion(ByForce(force, 10));
      break;
    case 3:
      StartMotion(16);
      break;
    case 4:
      StartMotion(13);
      break;
    case 5:
    case 6:
      StartMotion(16);
      Launch(static_cast<float>(lift) * MoveUnit);
      break;
    case 7:
      StartMotion(17);
      phase = body->hitFloor != 0 ? 1 : 0;
      owner->SetBodyRank(TCharacter::RankFieldMonster);
      break;
    case 8: {
      // Each hit since the damage display last showed takes some lift away.
      const int32_t n = std::max(0, static_cast<int32_t>(lift) -
                                        static_cast<int32_t>(static_cast<float>(status->HitChain) / JumpDivisor));
      // Launches again only if the body rises more slowly than the new lift would make it, so a
      // weak hit cannot cut a faster rise short.
      if (velocity->y < static_cast<float>(n) * MoveUnit) {
        Launch(static_cast<float>(n) * MoveUnit);
        if (n == 0) {
          StartMotion(17);
        } else {
          StartMotion(18);
          // A small lift enters the rising motion further on: n of 4 starts at frame 2, n of 1 at
          // frame 5, and 6 or more at the beginning.
          if (n < 6 && *bodyMesh != nullptr) (*bodyMesh)->SetFrame(static_cast<uint32_t>(6 - n));
        }
      }
      // UpdateLogic has no case for 8; as 5 the state goes through UpdateLaunch and can bounce
      // again on landing.
      reaction = 5;
      break;
    }
    case 9:
      StartMotion(18);
      reaction = 3;
      phase = 1;
      break;
    case 10: {
      // The stagger is rewound, by at most the rewind limit.
      const auto n = static_cast<uint32_t>(static_cast<float>(status->HitChain) * MotionFrameFactor);
      const uint32_t f = CurrentFrame();
      // Frames only go back here, since n is below f. The later of n and f minus the margin wins,
      // which limits the jump; below the margin the subtraction would wrap, so n is taken
      // directly.
      if (n < f && *bodyMesh != nullptr) {
        (*bodyMesh)->SetFrame(f >= MotionFrameMargin ? std::max(n, f - MotionFrameMargin) : n);
      }
      reaction = 4;
      break;
    }
    default:
      break;
  }
}

bool TEnemyDamageState::UpdateLaunch() {
  TCharacter* enemy = owner;
  const uint32_t motion = CurrentMotion();
  if (motion == 17 && body->hitFloor != 0) {
    PlayLandingReaction(enemy, 10, 0.06f);
    if (reaction == 6) {
      enemy->ChangeState(smart_ptr<TCharState>(new TEnemyDownState(enemy, 18)));
      return false;
    }
    const int32_t n = BounceLift();
    // A lift of 7 bounces and one of 6 does not. Each bounce keeps 0.8 of the force, so 3.0
    // becomes 2.4 and then 1.92. The floor flag is cleared first, or the new state could take the
    // old contact for its own landing.
    if (n > BounceLiftLimit) {
      body->hitFloor = 0;
      enemy->ChangeState(smart_ptr<TCharState>(
          new TEnemyDamageState(enemy, 8, force * BounceForceFactor, static_cast<uint16_t>(n))));
    } else {
      StartMotion(19);
    }
  } else if (motion == 16 || motion == 18) {
    EndRise(fallCount);
  } else if (motion == 19 && IsAtLastFrame()) {
    enemy->ChangeState(smart_ptr<TCharState>(new TEnemyDownState(enemy, 20)));
  }
  return false;
}

bool TEnemyDamageState::UpdateLogic() {
  // Copied because several branches below still use the enemy or its status after the state has
  // been changed.
  TCharacter* enemy = owner;
  TEnemyStatus* enemyStatus = status;
  enemy->SetBodyRank(TCharacter::RankCharacter);
  enemyStatus->UpdateTarget(*enemy, 0);
  switch (reaction) {
    case 5:
    case 6:
      return UpdateLaunch();
    case 7:
      // Phase 1 began on the floor and waits for the motion to finish; phase 0 began in the air
      // and waits for the landing. Both then launch the enemy with the unchanged force and lift as
      // reaction 8.
      if ((phase == 1 && IsAtLastFrame()) || (phase == 0 && body->hitFloor != 0)) {
        body->hitFloor = 0;
        enemy->ChangeState(smart_ptr<TCharState>(new TEnemyDamageState(enemy, 8, force, lift)));
        PlayLandingReaction(enemy, 10, 0.08f);
      }
      return false;
    case 1:
    case 2:
      if (IsAtLastFrame()) {
        ThinkAfterReaction(enemy, enemyStatus);
        HealInTraining(enemy, enemyStatus);
        enemyStatus->FlushDamageDisplay(0);
      }
      return false;
    case 3:
    case 4:
      if (IsAtLastFrame()) {
        // The down motion has to fit the fall: a knock-back continues with 20, a stagger with 14.
        enemy->ChangeState(smart_ptr<TCharState>(new TEnemyDownState(enemy, reaction == 3 ? 20 : 14)));
      }
      return false;
    default:
      return false;
  }
}

bool TEnemyDamageState::UpdateMovement() {
  MoveInReaction(*owner, reaction, CurrentMotion(), CurrentFrame(), fallCount);
  return false;
}

bool TEnemyDamageState::UpdateMotion() {
  if (!StepBodyMotion(false) && reaction == 3) ChainKnockBack(phase);
  return false;
}

void TEnemyDamageState::Leave() { owner->SetBodyRank(TCharacter::RankCharacter); }

// The number of hold loops is drawn once per state; for a non-negative random value it lies
// between 40 and 79, so enemies felled together need not rise together.
TEnemyDownState::TEnemyDownState(TCharacter* owner, uint32_t motion)
    : TEnemyState(owner),
      motion(motion),
      holdLoops(static_cast<uint16_t>(vornSDK::Common::GetRandom().Next() % 40 + 40)) {}

void TEnemyDownState::Enter() {
  status->FlushDamageDisplay(0);
  StartMotion(motion);
}

bool TEnemyDownState::UpdateLogic() {
  TCharacter* enemy = owner;
  TEnemyStatus* enemyStatus = status;
  enemyStatus->UpdateTarget(*enemy, 0);
  if (IsAtLastFrame()) {
    ThinkAfterReaction(enemy, enemyStatus);
    HealInTraining(enemy, enemyStatus);
  }
  return false;
}

bool TEnemyDownState::UpdateMovement() { return Fall(DownGravity); }

bool TEnemyDownState::UpdateMotion() {
  if (!StepBodyMotion(false)) ChainDown(holdLoops);
  return false;
}

// Sets the no-hit countdown on leaving the down state, whatever state comes next. Kinds with the
// long recovery guard get a random length and the effect flag; the others get a countdown of 3
// with the flag cleared.
void TEnemyDownState::Leave() {
  TEnemyBattleMethod* method = Method();
  if (method == nullptr) return;
  if (status->MonsterData != nullptr && status->MonsterData->LongRecoveryGuard != 0) {
    method->noHitCountdown = static_cast<uint16_t>(vornSDK::Common::GetRandom().Next() % 40 + 40);
    method->noHitEffectFlag = 1;
  } else {
    method->noHitCountdown = 3;
    method->noHitEffectFlag = 0;
  }
}
