/*
 * Runs an ally's step, dash, attack and guard. The logic steps hand it on to an attack through the
 * shared TryAttack or to a new decision through ChangeStateByAllyAi; an unmarked move may put a
 * marked turn in between. The motion steps play the motion, and those of the move and the dash
 * also count its plays, which tells the logic when to ask for an attack. The move and the dash
 * keep the effect started in Enter so that Leave can end it.
 */
#include "Enemy/AllyActionStates.h"

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/composite/TBattleMethod.h"
#include "Enemy/ChangeStateByAllyAi.h"
#include "Enemy/EnemyAiAction.h"
#include "Enemy/TEnemyAttackAiTable.h"
#include "HitEffect/THitEffect.h"
#include "Status/TAllyStatus.h"
#include "Status/TMonsterData.h"

using vornSDK::VTL::smart_ptr;

namespace {

constexpr uint32_t VariantBit = 0x10000000;
constexpr uint32_t RunEffect = 251;

// The variant bit is masked off, so a marked code plays the same motion as its plain one. A step
// aside takes its side from the sign of the target angle: 0 or more gives 5, below 0 gives 6.
// Codes not listed play motion 0.
uint32_t MoveMotion(uint32_t code, float targetAngle) {
  switch (code & ~VariantBit) {
    case ENEMY_FRONT:
      return 3;
    case ENEMY_BACK:
      return 4;
    case ENEMY_SIDE:
      return targetAngle >= 0.0f ? 5 : 6;
    default:
      return 0;
  }
}

// The attack AI's choice: true when the ally was handed the attack, turned
// first to its target when the choice asks and `turn` allows.
bool TryAttack(TCharacter* ally, TAllyStatus& status, uint32_t attackAiId, uint8_t& noMatch, bool turn) {
  EnemyAttackAiChoice choice;
  if (!SelectEnemyAttack(attackAiId, choice, noMatch, status)) return false;
  if (turn && choice.turn != 0) ally->GetControl().SetDirection(status.TargetDirection);
  ally->ChangeState(smart_ptr<TCharState>(new TAllyAttackState(ally, choice.motion)));
  return true;
}

}  // namespace

// ---- moves -------------------------------------------------------------------------------

TAllyMoveState::TAllyMoveState(TCharacter* owner, uint32_t code, uint8_t repetitions)
    : TAllyState(owner),
      repetitions(repetitions),
      code(code),
      left(repetitions),
      tryAttack(repetitions == 0 && code >= ENEMY_FIRST && code <= ENEMY_SIDE ? 1 : 0),
      marked((code & VariantBit) != 0 ? 1 : 0) {}

void TAllyMoveState::Enter() {
  StartMotion(MoveMotion(code, status->TargetAngle));
  if (marked == 0) effect = PlaySized(owner, RunEffect, 0.0f);
}

bool TAllyMoveState::GetHitFlag() const { return status->Hired != 0; }

// An attack is asked for only once no plays are left, so `done` then equals the repetitions: 0 or
// 1 uses AttackAi1, 2 uses AttackAi2, 3 or more AttackAi3. ENEMY_FIRST has a table of its own.
uint32_t TAllyMoveState::AttackAiId() const {
  const TMonsterData& data = Data();
  if (code == ENEMY_FIRST) return data.AttackAiFirst;
  const int done = static_cast<int>(repetitions) - static_cast<int>(left);
  if (done <= 1) return data.AttackAi1;
  return done == 2 ? data.AttackAi2 : data.AttackAi3;
}

bool TAllyMoveState::UpdateLogic() {
  TCharacter* ally = owner;
  TAllyStatus& allyStatus = *status;
  if (allyStatus.TargetFound == 0) {
    ChangeStateByAllyAi(allyStatus, ally);
    return false;
  }
  // The member goes in as the no-match flag, so whether the next logic step asks again depends on
  // what the attack AI leaves in it.
  if (tryAttack != 0 && TryAttack(ally, allyStatus, AttackAiId(), tryAttack, true)) return false;
  if (IsAtLastFrame()) {
    // An unmarked move that found no attack is followed by one play of the marked turn. That turn
    // takes the other branch at its own last frame, so the chain ends there.
    if (marked == 0 && Data().NoFlinch == 0) {
      ally->ChangeState(smart_ptr<TCharState>(new TAllyMoveState(ally, ENEMY_TURN_M, 1)));
    } else {
      ChangeStateByAllyAi(allyStatus, ally);
    }
    return false;
  }
  if ((code & ~VariantBit) == ENEMY_SIDE) FollowTargetSide(status->TargetAngle);
  return false;
}

bool TAllyMoveState::UpdateMovement() {
  // A monster with NoFlinch set does not turn gradually during the standing codes; it can still be
  // turned by an attack choice that asks for it.
  const bool standing = code == ENEMY_FIRST || code == ENEMY_TURN || code == ENEMY_TURN_M;
  if (!(Data().NoFlinch != 0 && standing)) owner->GetControl().TurnToward(&status->TargetDirection, true, 2.0f);
  return Fall(MonsterGravity);
}

bool TAllyMoveState::UpdateMotion() {
  if (StepBodyMotion(false)) return false;
  // With 3 repetitions the motion is started twice more as `left` goes to 2 and 1; at 0 the attack
  // is opened. With 0 repetitions the first finished play opens it. Marked moves never get there.
  if (left != 0) {
    --left;
    if (left != 0) {
      StartMotion(CurrentMotion());
      return false;
    }
  }
  if (marked == 0) tryAttack = 1;
  return false;
}

void TAllyMoveState::Leave() { EndEffect(effect); }

// ---- dash --------------------------------------------------------------------------------

TAllyDashState::TAllyDashState(TCharacter* owner, uint16_t count) : TAllyState(owner), count(count) {}

void TAllyDashState::Enter() {
  StartMotion(1);
  effect = PlaySized(owner, RunEffect, 0.0f);
}

bool TAllyDashState::UpdateLogic() {
  TCharacter* ally = owner;
  TAllyStatus& allyStatus = *status;
  uint8_t noMatch = 0;
  if (allyStatus.TargetFound == 0) {
    ChangeStateByAllyAi(allyStatus, ally);
  } else if (count == 0) {
    if (!TryAttack(ally, allyStatus, Data().AttackAiDash, noMatch, false)) ChangeStateByAllyAi(allyStatus, ally);
  } else {
    // While loops remain the ally keeps turning to the target, and in distance band 0 it asks for
    // an attack early. A refusal here changes nothing: the run goes on until the count is 0.
    ally->GetControl().TurnToward(&allyStatus.TargetDirection, true, 0.5f);
    if (allyStatus.DistanceBand == 0) TryAttack(ally, allyStatus, Data().AttackAiDash, noMatch, false);
  }
  return false;
}

bool TAllyDashState::UpdateMotion() {
  if (!StepBodyMotion(true)) {
    // The start motion uses up one count too: a count of 3 is motion 1 once and then motion 2
    // twice.
    if (count != 0) --count;
    if (CurrentMotion() == 1) StartMotion(2);
  }
  return false;
}

// ---- attack ------------------------------------------------------------------------------

TAllyAttackState::TAllyAttackState(TCharacter* owner, uint32_t motion) : TAllyState(owner), motion(motion) {}

bool TAllyAttackState::UpdateLogic() {
  // The target is refreshed during the attack, so the decision at the last frame rests on its
  // present state.
  status->UpdateTarget(*owner);
  if (IsAtLastFrame()) ChangeStateByAllyAi(*status, owner);
  return false;
}

bool TAllyAttackState::UpdateMotion() {
  StepBodyMotion(false);
  return false;
}

void TAllyAttackState::Leave() { owner->GetBattleMethod().ClearHits(); }

// ---- guard -------------------------------------------------------------------------------

bool TAllyGuardState::GetHitFlag() const { return status->Hired != 0; }

bool TAllyGuardState::UpdateLogic() {
  if (!IsAtLastFrame()) return false;
  TCharacter* ally = owner;
  TAllyStatus& allyStatus = *status;
  uint8_t noMatch = 0;
  // Without a target the attack AI is not asked at all; no target and no granted attack both lead
  // to a new decision.
  if (allyStatus.TargetFound == 0 || !TryAttack(ally, allyStatus, Data().AttackAiFirst, noMatch, true)) {
    ChangeStateByAllyAi(allyStatus, ally);
  }
  return false;
}

bool TAllyGuardState::UpdateMotion() {
  StepBodyMotion(false);
  return false;
}
