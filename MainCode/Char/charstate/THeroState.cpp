/*
 * Wraps the calls the hero's states share, working on the owner and on the hero status fetched
 * once at construction; a hand-back installs a newly made neutral state.
 */
#include "Char/charstate/THeroState.h"

#include "Char/TCharacter.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/composite/TBattleMethod.h"
#include "Char/composite/TButtonEvent.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

THeroState::THeroState(TCharacter* owner) : TCharState(owner), heroStatus(GetStatusManager()->GetHeroStatus()) {}

TButtonEvent& THeroState::Queue() const { return owner->GetButtonEvent(); }

bool THeroState::ApplyHeroGravity() { return Fall(TCharacter::Gravity); }

bool THeroState::AdvanceHeroMotion() {
  StepBodyMotion(false);
  return false;
}

void THeroState::ReturnToNeutral() {
  owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroNeutralState(owner)));
}

void THeroState::BackToNeutral() {
  // Fetched before the hand-over, so the clearing does not go through a replaced state.
  TButtonEvent& queue = Queue();
  ReturnToNeutral();
  queue.ClearAttackQueue();
}

void THeroState::ClearHits() {
  if (owner->HasBattleMethod()) owner->GetBattleMethod().ClearHits();
}
