/*
 * Gives the ally states their status, their kind's record and helpers for effects on the body. The
 * status is fetched once, when the state is built, and PlaySized goes through PlayOn.
 */
#include "Enemy/TAllyState.h"

#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "HitEffect/THitEffect.h"
#include "Status/TAllyStatus.h"
#include "Status/TStatusManager.h"

TAllyState::TAllyState(TCharacter* owner)
    : TMonsterState(owner), status(GetStatusManager()->GetAllyStatus(owner->GetId())) {}

// A status without a record yields a shared default one, so states need no null check.
const TMonsterData& TAllyState::Data() const {
  static const TMonsterData none;
  return status->MonsterData != nullptr ? *status->MonsterData : none;
}

vornSDK::VTL::smart_ptr<THitEffect> TAllyState::PlayOn(TCharacter* ally, uint32_t effectNo,
                                                       const D3DXVECTOR3& offset, float scale) {
  return PlayAttachedEffect(effectNo, ally->GetBodyNode().get(), offset, scale, ally);
}

vornSDK::VTL::smart_ptr<THitEffect> TAllyState::PlaySized(TCharacter* ally, uint32_t effectNo, float raise) {
  return PlayOn(ally, effectNo, D3DXVECTOR3(0.0f, raise, 0.0f), ally->GetRadius() * 2.0f);
}

// Clears the caller's own pointer, so an empty effect or a second call does nothing.
void TAllyState::EndEffect(vornSDK::VTL::smart_ptr<THitEffect>& effect) {
  if (effect) effect->Finish();
  effect.reset();
}
