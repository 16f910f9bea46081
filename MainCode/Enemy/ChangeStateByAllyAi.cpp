/*
 * Chooses an ally's next state by strict priority: lifetime first, then the lack of a target, and
 * only then the AI. An empty pointer stands for no change.
 */
#include "Enemy/ChangeStateByAllyAi.h"

#include "Char/TCharacter.h"
#include "Enemy/AllyStates.h"
#include "Enemy/EnemyAiDecisions.h"
#include "Status/TAllyStatus.h"

using vornSDK::VTL::smart_ptr;

namespace {

constexpr uint8_t LifetimeOverReaction = 15;

smart_ptr<TCharState> NextState(TAllyStatus& status, TCharacter* owner) {
  if (!status.HasTimeLeft()) return MakeAllyEndState(status, owner);
  if (!status.TargetFound) return MakeAllyIdleState(status, owner);
  EnemyAiAction action;
  GetNextEnemyAiAction(action, status);
  const uint32_t code = action.code;
  // Tests ranges, so it depends on the order of the code values; a new code placed between these
  // bounds would become a move. The repetitions are cut to a byte, 300 becoming 44, while the dash
  // below gets its parameter uncut.
  if ((code >= ENEMY_FIRST && code <= ENEMY_SIDE) || (code >= ENEMY_TURN_M && code <= ENEMY_SIDE_M)) {
    return smart_ptr<TCharState>(new TAllyMoveState(owner, code, static_cast<uint8_t>(action.param)));
  }
  if (code == ENEMY_DASH) return smart_ptr<TCharState>(new TAllyDashState(owner, action.param));
  if (code >= ENEMY_CHASE_DASH && code <= ENEMY_TARGETLOST) return MakeAllyIdleState(status, owner);
  return {};
}

}  // namespace

smart_ptr<TCharState> MakeAllyIdleState(const TAllyStatus& status, TCharacter* owner) {
  if (status.Following != 0) return smart_ptr<TCharState>(new TAllyFollowState(owner));
  return smart_ptr<TCharState>(new TAllyNeutralState(owner));
}

smart_ptr<TCharState> MakeAllyEndState(const TAllyStatus& status, TCharacter* owner) {
  if (status.FormerEnemyStatus) return smart_ptr<TCharState>(new TAllyRevertState(owner));
  return smart_ptr<TCharState>(new TAllyDeathState(owner, LifetimeOverReaction));
}

void ChangeStateByAllyAi(TAllyStatus& status, TCharacter* owner) {
  smart_ptr<TCharState> next = NextState(status, owner);
  // Callers must expect either outcome: their state replaced, or still running with its counters
  // as they were.
  if (next) owner->ChangeState(next);
}
