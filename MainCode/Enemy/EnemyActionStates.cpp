/*
 * Runs a field enemy's moves, dashes, chases and attacks. In each state the logic step refreshes
 * the target and decides whether to go on, attack, think again or give the target up, while the
 * motion step counts finished plays for it. An attack is picked from the monster's tables and
 * handed to the attack state, which returns to the AI or to the lost-target state. Effects and
 * body ranks set on entry are undone on leaving.
 */
#include "Enemy/EnemyActionStates.h"

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Char/composite/TBattleMethod.h"
#include "Enemy/ChangeStateByEnemyAi.h"
#include "Enemy/EnemyAiAction.h"
#include "Enemy/EnemySearchStates.h"
#include "Enemy/TEnemyAttackAiTable.h"
#include "HitEffect/THitEffect.h"
#include "Status/SightTrail.h"
#include "Status/TEnemyStatus.h"
#include "Status/TMonsterData.h"

using vornSDK::VTL::smart_ptr;

namespace {

// Marks the second form of a move code. Masking it off lets both forms share motions and tests;
// the marked form has no run effect and does not open the attack check.
constexpr uint32_t VariantBit = 0x10000000;
constexpr uint32_t RunEffect = 251;
// Beyond this angle either way the target is behind the enemy.
constexpr float BehindAngle = 110.0f;
// Chasers pass through each other.
constexpr uint8_t ChaserRank = 4;

uint32_t MoveMotion(uint32_t code, float targetAngle) {
  switch (code & ~VariantBit) {
    case ENEMY_FRONT:
      return 3;
    case ENEMY_BACK:
      return 4;
    case ENEMY_SIDE:
      // The sign of the angle picks the side step: 0 and above gives 5, below gives 6.
      return targetAngle >= 0.0f ? 5 : 6;
    default:
      return 0;
  }
}

void Attack(TCharacter* enemy, uint32_t motion) {
  enemy->ChangeState(smart_ptr<TCharState>(new TEnemyAttackState(enemy, motion)));
}

void LoseTarget(TCharacter* enemy) {
  enemy->ChangeState(smart_ptr<TCharState>(new TEnemyTargetLostState(enemy)));
}

// Turns at once toward the oldest point of the target's trail, on the level;
// answers it.
D3DXVECTOR3 FaceTrail(TCharacter* enemy, const TEnemyStatus* status) {
  // With no trail the enemy's own position is the answer, so callers always get a usable point.
  if (status->TargetTrail.empty()) return enemy->GetPosition();
  const D3DXVECTOR3 point = status->TargetTrail.front();
  D3DXVECTOR3 toward = point - enemy->GetPosition();
  // Flattened before normalising, so a target higher or lower does not tilt the enemy. Right on
  // the point the vector is near zero and the old heading stays.
  toward.y = 0.0f;
  D3DXVec3Normalize(&toward, &toward);
  if (!IsNearZero(toward)) enemy->GetControl().SetDirection(toward);
  return point;
}

}  // namespace

// ---- moves -------------------------------------------------------------------------------

TEnemyMoveState::TEnemyMoveState(TCharacter* owner, uint32_t code, uint8_t repetitions)
    : TEnemyState(owner),
      repetitions(repetitions),
      code(code),
      repetitionsLeft(repetitions),
      attackCheck(repetitions == 0 && (code & VariantBit) == 0 ? 1 : 0),
      variant((code & VariantBit) != 0 ? 1 : 0) {}

void TEnemyMoveState::Enter() {
  StartMotion(MoveMotion(code, status->TargetAngle));
  const bool behind = status->TargetAngle < -BehindAngle || status->TargetAngle > BehindAngle;
  const uint32_t plain = code & ~VariantBit;
  // With the target at 120 degrees, say, a turn, forward or side move becomes a step back. Zero
  // repetitions make that a single play, and clearing the check holds back an attack until it
  // ends.
  if (DataOf(status).NoFlinch == 0 && behind && (plain == ENEMY_TURN || plain == ENEMY_FRONT || plain == ENEMY_SIDE)) {
    code = variant != 0 ? ENEMY_BACK_M : ENEMY_BACK;
    StartMotion(4);
    repetitions = 0;
    repetitionsLeft = 0;
    attackCheck = 0;
  }
  if (variant == 0) effect = PlayOn(owner, RunEffect);
}

uint32_t TEnemyMoveState::AttackAiId() const {
  const TMonsterData& data = DataOf(status);
  if (code == ENEMY_FIRST) return data.AttackAiFirst;
  // The check opens when no repetitions are left, so the planned length picks the table: 0 or 1
  // repetitions use AttackAi1, 2 use AttackAi2, 3 or more use AttackAi3.
  const int done = static_cast<int>(repetitions) - static_cast<int>(repetitionsLeft);
  if (done <= 1) return data.AttackAi1;
  return done == 2 ? data.AttackAi2 : data.AttackAi3;
}

bool TEnemyMoveState::UpdateLogic() {
  TCharacter* enemy = owner;
  TEnemyStatus* enemyStatus = status;
  if (!enemyStatus->UpdateTarget(*enemy, 1)) {
    // The target can fail this update and still count as found; then the AI decides, and only a
    // target no longer found is given up.
    if (enemyStatus->TargetFound != 0) {
      ChangeStateByEnemyAi(*enemyStatus, enemy);
    } else {
      LoseTarget(enemy);
    }
    return false;
  }
  if (attackCheck != 0) {
    EnemyAttackAiChoice choice;
    if (SelectEnemyAttack(AttackAiId(), choice, attackCheck, *enemyStatus)) {
      if (choice.turn != 0) enemy->GetControl().SetDirection(enemyStatus->TargetDirection);
      Attack(enemy, choice.motion);
      return false;
    }
  }
  if (IsAtLastFrame()) {
    // A plain move of a monster that can flinch is followed by one marked turn before the AI is
    // asked. That turn carries the variant bit, so it takes the other branch and the chain ends.
    if (variant == 0 && DataOf(enemyStatus).NoFlinch == 0) {
      enemy->ChangeState(smart_ptr<TCharState>(new TEnemyMoveState(enemy, ENEMY_TURN_M, 1)));
    } else {
      ChangeStateByEnemyAi(*enemyStatus, enemy);
    }
    return false;
  }
  if ((code & ~VariantBit) == ENEMY_SIDE) FollowTargetSide(status->TargetAngle);
  return false;
}

bool TEnemyMoveState::UpdateMovement() {
  const uint32_t plain = code & ~VariantBit;
  const bool quick = plain == ENEMY_FIRST || plain == ENEMY_TURN || plain == ENEMY_FRONT;
  float rate = 0.0f;
  if (DataOf(status).NoFlinch != 0) {
    // Compares the full code, so for these monsters the marked forward move turns at 2, the plain
    // one at 8.
    rate = code == ENEMY_TURN || code == ENEMY_TURN_M || code == ENEMY_FRONT ? 8.0f : 2.0f;
  } else {
    rate = quick ? 1.5f : 0.8f;
  }
  owner->GetControl().TurnToward(&status->TargetDirection, true, rate);
  return Fall(MonsterGravity);
}

bool TEnemyMoveState::UpdateMotion() {
  if (StepBodyMotion(false)) return false;
  if (repetitionsLeft != 0) {
    --repetitionsLeft;
    // With 2 repetitions the first end leaves 1 and replays the motion, the second leaves 0 and
    // falls through to open the attack check.
    if (repetitionsLeft != 0) {
      StartMotion(CurrentMotion());
      return false;
    }
  }
  if (variant == 0) attackCheck = 1;
  return false;
}

void TEnemyMoveState::Leave() { EndEffect(effect); }

// ---- dash --------------------------------------------------------------------------------

TEnemyDashState::TEnemyDashState(TCharacter* owner, uint16_t loopLimit) : TEnemyState(owner), loopLimit(loopLimit) {}

void TEnemyDashState::Enter() {
  StartMotion(1);
  effect = PlayOn(owner, RunEffect);
}

bool TEnemyDashState::UpdateLogic() {
  TCharacter* enemy = owner;
  TEnemyStatus* enemyStatus = status;
  const bool seen = enemyStatus->UpdateTarget(*enemy, 1);
  EnemyAttackAiChoice choice;
  uint8_t noMatch = 0;
  // The limit comes before sight: a dash that has run its loops attacks or thinks even if the
  // target is hidden.
  if (loopsDone >= loopLimit) {
    if (SelectEnemyAttack(DataOf(enemyStatus).AttackAiDash, choice, noMatch, *enemyStatus)) {
      Attack(enemy, choice.motion);
    } else {
      ChangeStateByEnemyAi(*enemyStatus, enemy);
    }
  } else if (seen) {
    lostSight = 0;
    enemy->GetControl().TurnToward(&enemyStatus->TargetDirection, true, 0.5f);
    // Before the limit an attack needs the nearest band as well as a match in the table; otherwise
    // the dash runs on.
    if (enemyStatus->DistanceBand == 0 &&
        SelectEnemyAttack(DataOf(enemyStatus).AttackAiDash, choice, noMatch, *enemyStatus)) {
      Attack(enemy, choice.motion);
    }
  } else if (enemyStatus->TargetFound != 0) {
    // Out of sight but still found, the enemy heads for the oldest point of the trail and so
    // follows the target's path rather than a straight line.
    lostSight = 1;
    lastTargetPosition = FaceTrail(enemy, enemyStatus);
  } else {
    LoseTarget(enemy);
  }
  return false;
}

bool TEnemyDashState::UpdateMovement() { return Fall(MonsterGravity); }

bool TEnemyDashState::UpdateMotion() {
  if (!StepBodyMotion(true)) {
    // The starting motion counts as a loop: a limit of 3 is motion 1 once and motion 2 twice.
    ++loopsDone;
    if (CurrentMotion() == 1) StartMotion(2);
  }
  return false;
}

void TEnemyDashState::Leave() { EndEffect(effect); }

// ---- chase -------------------------------------------------------------------------------

TEnemyChaseState::TEnemyChaseState(TCharacter* owner, uint16_t loopLimit, uint8_t dash)
    : TEnemyState(owner), loopLimit(loopLimit), dash(dash) {}

void TEnemyChaseState::Enter() {
  StartMotion(dash != 0 ? 1 : 3);
  owner->SetBodyRank(ChaserRank);
}

bool TEnemyChaseState::UpdateLogic() {
  TCharacter* enemy = owner;
  TEnemyStatus* enemyStatus = status;
  // Seeing the target again ends the chase early. The update stands first so that it also runs on
  // the step that reaches the limit.
  if (enemyStatus->UpdateTarget(*enemy, 0) || loopsDone >= loopLimit) {
    ChangeStateByEnemyAi(*enemyStatus, enemy);
  } else if (enemyStatus->TargetFound != 0) {
    lastTargetPosition = FaceTrail(enemy, enemyStatus);
  } else {
    LoseTarget(enemy);
  }
  return false;
}

bool TEnemyChaseState::UpdateMovement() { return Fall(MonsterGravity); }

bool TEnemyChaseState::UpdateMotion() {
  if (!StepBodyMotion(true)) {
    ++loopsDone;
    if (CurrentMotion() == 1) StartMotion(2);
  }
  return false;
}

void TEnemyChaseState::Leave() {
  // Gives up the chaser's rank; the one that replaces it depends on whether the monster can
  // flinch.
  owner->SetBodyRank(DataOf(status).NoFlinch != 0 ? TCharacter::RankFieldMonster : TCharacter::RankCharacter);
}

// ---- attack ------------------------------------------------------------------------------

TEnemyAttackState::TEnemyAttackState(TCharacter* owner, uint32_t motion) : TEnemyState(owner), motion(motion) {}

void TEnemyAttackState::Enter() { StartMotion(motion); }

bool TEnemyAttackState::UpdateLogic() {
  TCharacter* enemy = owner;
  TEnemyStatus* enemyStatus = status;
  // The result is ignored on purpose of finishing the attack: losing sight does not break it off,
  // and the target is judged at the last frame.
  enemyStatus->UpdateTarget(*enemy, 0);
  if (!IsAtLastFrame()) return false;
  if (enemyStatus->TargetFound != 0) {
    ChangeStateByEnemyAi(*enemyStatus, enemy);
  } else {
    LoseTarget(enemy);
  }
  return false;
}

bool TEnemyAttackState::UpdateMovement() { return Fall(MonsterGravity); }

bool TEnemyAttackState::UpdateMotion() {
  StepBodyMotion(false);
  return false;
}

void TEnemyAttackState::Leave() {
  TBattleMethod& method = owner->GetBattleMethod();
  // The hit record and the countdown belong to this attack and must not carry over into the next
  // state.
  method.ClearHits();
  method.noHitCountdown = 0;
}
