/*
 * Holds a newly spawned enemy in motion 0 until its fade count runs out, then hands over to
 * TEnemyFindState. Enter must run first, since it loads the count that UpdateLogic lowers.
 */
#include "Enemy/TEnemyAppearState.h"

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Enemy/EnemySearchStates.h"
#include "Enemy/TMonsterState.h"

TEnemyAppearState::TEnemyAppearState(TCharacter* monster, bool longFade)
    : TCharState(monster), fadeFrames(longFade ? 90 : 10) {}

void TEnemyAppearState::Enter() {
  StartMotion(0);
  count = fadeFrames;
  TBattleMethod& method = owner->GetBattleMethod();
  // The no-hit countdown starts at the same length as the fade.
  method.noHitCountdown = static_cast<uint16_t>(fadeFrames);
  method.noHitEffectFlag = 1;
}

bool TEnemyAppearState::UpdateLogic() {
  if (count != 0) --count;
  // With 10 fade frames, the tenth call makes the change.
  if (count == 0) owner->ChangeState(vornSDK::VTL::smart_ptr<TCharState>(new TEnemyFindState(owner)));
  return false;
}

bool TEnemyAppearState::UpdateMovement() { return Fall(TMonsterState::MonsterGravity); }

bool TEnemyAppearState::UpdateMotion() {
  StepBodyMotion(true);
  return false;
}
