/*
 * Enter starts the motion given to the constructor, UpdateLogic waits for its last frame, and
 * Leave ends the hits however the state is left.
 */
#include "Char/charstate/THeroOneMotionState.h"

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Char/composite/TButtonEvent.h"
#include "Global/PartialNotice.h"

THeroOneMotionState::THeroOneMotionState(TCharacter* owner, uint32_t motion, const char* name)
    : THeroState(owner), firstMotion(motion), name(name) {}

void THeroOneMotionState::Enter() {
  LogPartialOnce(name, "plays its first motion once, then the hero is back in the neutral state");
  StartMotion(firstMotion);
}

bool THeroOneMotionState::UpdateLogic() {
  if (!IsAtLastFrame()) return false;
  // Fetched before the hand-over, so the clearing needs nothing from the replaced state.
  TButtonEvent& queue = Queue();
  ReturnToNeutral();
  queue.ClearAttackQueue();
  return false;
}

void THeroOneMotionState::Leave() {
  if (owner->HasBattleMethod()) owner->GetBattleMethod().ClearHits();
}
