/*
 * Gives the enemy states their shared ways of ending a reaction, healing in training, reading the
 * monster's data and handling attached effects. A finished reaction goes through
 * ThinkAfterReaction, which weighs the battle method's attackSeen against the status's
 * TargetFound. The helpers are mostly static and take the enemy and its status as arguments, so
 * they do not depend on the state object that calls them.
 */
#include "Enemy/TEnemyState.h"

#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Enemy/ChangeStateByEnemyAi.h"
#include "Enemy/EnemySearchStates.h"
#include "Enemy/TEnemyBattleMethod.h"
#include "Global/GameState.h"
#include "HitEffect/THitEffect.h"
#include "Status/TEnemyStatus.h"
#include "Status/TMonsterData.h"
#include "Status/TStatusManager.h"

namespace {

constexpr uint32_t HealEffect = 703;

}  // namespace

TEnemyState::TEnemyState(TCharacter* owner)
    : TMonsterState(owner), status(GetStatusManager()->GetEnemyStatus(owner->GetId())) {}

TEnemyBattleMethod* TEnemyState::Method() const {
  return dynamic_cast<TEnemyBattleMethod*>(&owner->GetBattleMethod());
}

void TEnemyState::ThinkAfterReaction(TCharacter* enemy, TEnemyStatus* status) {
  auto* method = dynamic_cast<TEnemyBattleMethod*>(&enemy->GetBattleMethod());
  if (method != nullptr && method->attackSeen != 0 && status->TargetFound == 0) {
    enemy->ChangeState(vornSDK::VTL::smart_ptr<TCharState>(new TEnemyAlertState(enemy)));
  } else {
    ChangeStateByEnemyAi(*status, enemy);
  }
}

void TEnemyState::HealInTraining(TCharacter* enemy, TEnemyStatus* status) {
  if (TrainingFlag == 0) return;
  // Adding the whole maximum makes up any loss, however few hit points remain.
  status->AddHp(status->MaxHp);
  PlayOn(enemy, HealEffect);
}

const TMonsterData& TEnemyState::DataOf(const TEnemyStatus* status) {
  // The static record outlives the call, so the returned reference stays valid.
  static const TMonsterData none;
  return status->MonsterData != nullptr ? *status->MonsterData : none;
}

vornSDK::VTL::smart_ptr<THitEffect> TEnemyState::PlayOn(TCharacter* enemy, uint32_t effectNo) {
  return PlayAttachedEffect(effectNo, enemy->GetBodyNode().get(), D3DXVECTOR3(0.0f, 0.0f, 0.0f), 1.0f, enemy);
}

void TEnemyState::EndEffect(vornSDK::VTL::smart_ptr<THitEffect>& effect) {
  if (effect) effect->Finish();
  // Emptying the caller's handle makes a second call harmless.
  effect.reset();
}
