/*
 * Loops motion 0 while the enemy keeps looking for a target, then hands over to the AI.
 * UpdateMotion counts the finished loops and UpdateLogic compares the count with the limit.
 */
#include "Enemy/TEnemyNeutralState.h"

#include "Char/TCharacter.h"
#include "Enemy/ChangeStateByEnemyAi.h"
#include "Enemy/TMonsterState.h"
#include "Status/TStatusManager.h"

TEnemyNeutralState::TEnemyNeutralState(TCharacter* owner, uint16_t loops)
    : TCharState(owner), loops(loops), status(GetStatusManager()->GetEnemyStatusRef(owner->GetId()).get()) {}

void TEnemyNeutralState::Enter() { StartMotion(0); }

bool TEnemyNeutralState::UpdateLogic() {
  if (status != nullptr) status->UpdateTarget(*owner, 0);
  // Kept as the last step because the AI may replace this state.
  if (loopsDone >= loops && status != nullptr) ChangeStateByEnemyAi(*status, owner);
  return false;
}

bool TEnemyNeutralState::UpdateMovement() { return Fall(TMonsterState::MonsterGravity); }

bool TEnemyNeutralState::UpdateMotion() {
  // A false result marks the end of one pass of the motion.
  if (!StepBodyMotion(true)) ++loopsDone;
  return false;
}
