// What the field-enemy states share: the enemy's status, taken from the
// status manager when the state is built, and the enemy's own battle method,
// which keeps where the last attack came from and the no-hit frames.
#pragma once

#include <cstdint>

#include "Enemy/TMonsterState.h"
#include "VTL/smart_ptr.h"

class TEnemyBattleMethod;
class TEnemyStatus;
class THitEffect;
class TMonsterData;

class TEnemyState : public TMonsterState {
 public:
  // An enemy without a registered status raises "null".
  explicit TEnemyState(TCharacter* owner);

  TEnemyStatus* GetStatus() const { return status; }

 protected:
  // Null when the character fights with another kind of battle method.
  TEnemyBattleMethod* Method() const;
  // The end of a reaction: an enemy that the hero's side struck without it
  // having a target goes on the alert toward the attack, any other thinks.
  // It changes the state, so it is the last thing a slot does with `this`.
  static void ThinkAfterReaction(TCharacter* enemy, TEnemyStatus* status);
  // In training a reaction that ends heals the enemy to full, with the heal
  // effect, so that practice never wears it down.
  static void HealInTraining(TCharacter* enemy, TEnemyStatus* status);

  // The kind's record; an empty record for a status filed without one.
  static const TMonsterData& DataOf(const TEnemyStatus* status);
  // An effect on the enemy's body; the states that hold one end it with
  // EndEffect.
  static vornSDK::VTL::smart_ptr<THitEffect> PlayOn(TCharacter* enemy, uint32_t effectNo);
  static void EndEffect(vornSDK::VTL::smart_ptr<THitEffect>& effect);

  TEnemyStatus* status;
};
