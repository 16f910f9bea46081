/*
 * Turns one decision into one state object for a field enemy. The training policy and the AI are
 * separate sources of that object, and both end in the same state change. The mapping looks only
 * at the action, so the choice itself lies with the AI.
 */
#include "Enemy/ChangeStateByEnemyAi.h"

#include "Char/TCharacter.h"
#include "Enemy/EnemyActionStates.h"
#include "Enemy/EnemyAiDecisions.h"
#include "Enemy/EnemySearchStates.h"
#include "Enemy/TEnemyNeutralState.h"
#include "Global/GameState.h"
#include "Status/TEnemyStatus.h"

using vornSDK::VTL::smart_ptr;

namespace {

smart_ptr<TCharState> TrainingState(TEnemyStatus& status, TCharacter* owner) {
  if (!status.IsTargetFound() || status.ViewBlocked != 0) return smart_ptr<TCharState>(new TEnemyNeutralState(owner, 1));
  // Distance bands 0 and 1 count as near. Either move is played once, after which the move state
  // asks again.
  const uint32_t code = status.DistanceBand <= 1 ? ENEMY_TURN_M : ENEMY_FRONT_M;
  return smart_ptr<TCharState>(new TEnemyMoveState(owner, code, 1));
}

smart_ptr<TCharState> ActionState(const EnemyAiAction& action, TCharacter* owner) {
  // Repetitions are a byte: a parameter above 255 keeps its low 8 bits.
  const uint8_t repetitions = static_cast<uint8_t>(action.param);
  switch (action.code) {
    case ENEMY_FIRST:
    case ENEMY_TURN:
    case ENEMY_FRONT:
    case ENEMY_BACK:
    case ENEMY_SIDE:
    case ENEMY_TURN_M:
    case ENEMY_FRONT_M:
    case ENEMY_BACK_M:
    case ENEMY_SIDE_M:
      return smart_ptr<TCharState>(new TEnemyMoveState(owner, action.code, repetitions));
    case ENEMY_DASH:
      return smart_ptr<TCharState>(new TEnemyDashState(owner, action.param));
    case ENEMY_CHASE_DASH:
      return smart_ptr<TCharState>(new TEnemyChaseState(owner, action.param, 1));
    case ENEMY_CHASE_MOVE:
      return smart_ptr<TCharState>(new TEnemyChaseState(owner, action.param, 0));
    case ENEMY_NONTURN:
      return smart_ptr<TCharState>(new TEnemyNeutralState(owner, action.param));
    case ENEMY_FIND:
      return smart_ptr<TCharState>(new TEnemyFindState(owner));
    case ENEMY_TARGETLOST:
      return smart_ptr<TCharState>(new TEnemyTargetLostState(owner));
    default:
      return {};
  }
}

}  // namespace

void ChangeStateByEnemyAi(TEnemyStatus& status, TCharacter* owner) {
  smart_ptr<TCharState> next;
  // Checked before the AI is asked, so no action is chosen during training.
  if (TrainingFlag != 0) {
    next = TrainingState(status, owner);
  } else {
    EnemyAiAction action;
    ChooseEnemyAiAction(action, status, owner->GetId());
    next = ActionState(action, owner);
  }
  if (next) owner->ChangeState(next);
}
