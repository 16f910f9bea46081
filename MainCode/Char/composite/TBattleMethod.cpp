/*
 * Holds what the battle methods share: questions about the state go to whatever state the owner
 * has at that moment, and RunSteps fixes the order of the per-frame steps.
 */
#include "Char/composite/TBattleMethod.h"

#include "Char/TCharacter.h"
#include "Char/charstate/TCharState.h"
#include "Global/HitServices.h"
#include "Hit/THit.h"
#include "HitEffect/THitEffect.h"

using namespace vornSDK;

TBattleMethod::TBattleMethod(TCharacter* owner) : owner(owner) {}

TBattleMethod::~TBattleMethod() {
  noHitEffect.reset();
  hits.clear();
  weaponChargeEffect.reset();
  ringChargeEffect.reset();
}

uint8_t TBattleMethod::GetStateReaction() { return owner->GetState()->GetHitReaction(); }

uint8_t TBattleMethod::GetStateHitMask() { return owner->GetState()->GetGuardKind(); }

uint8_t TBattleMethod::GetStateActionKind() { return owner->GetState()->GetActionKind(); }

void TBattleMethod::ClearHits() {
  // Finishing comes before the clear, because clearing alone, as in the destructor, drops the hits
  // without finishing them.
  for (auto& [number, hit] : hits) FinishHit(*hit);
  hits.clear();
}

void TBattleMethod::RunSteps() {
  UpdateAfterImage();
  UpdateChargeEffects();
  UpdateAilments();
}
