/*
 * Brings a monster in under a frame countdown that both states share. Enter starts the no-hit
 * countdown from the same number, the logic step counts down, and at 0 the ally gets its idle
 * state.
 */
#include "Enemy/AllyEntranceStates.h"

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Char/composite/TBattleMethod.h"
#include "Enemy/ChangeStateByAllyAi.h"

namespace {

constexpr uint32_t SummonEffect = 570;

// The countdown of both states; at 0 the monster idles or follows.
bool CountDown(uint16_t& frames, TCharacter* ally, const TAllyStatus& status) {
  // The test before the decrement keeps the unsigned counter from wrapping below 0.
  if (frames != 0) --frames;
  if (frames == 0) ally->ChangeState(MakeAllyIdleState(status, ally));
  return false;
}

}  // namespace

void TAllySummonState::Enter() {
  StartMotion(0);
  owner->GetModel().SetAlpha(0.0f);
  TBattleMethod& method = owner->GetBattleMethod();
  method.noHitEffectFlag = 0;
  method.noHitCountdown = frames;
  // No body rank while invisible; the field monster rank comes with the picture, 50 counts later
  // (90 down to 40).
  owner->SetBodyRank(TCharacter::RankNone);
  PlaySized(owner, SummonEffect, 0.01f);
}

bool TAllySummonState::UpdateLogic() { return CountDown(frames, owner, *status); }

bool TAllySummonState::UpdateMovement() {
  if (frames == ShowAt) {
    owner->GetModel().SetAlpha(1.0f);
    owner->SetBodyRank(TCharacter::RankFieldMonster);
  }
  return Fall(MonsterGravity);
}

bool TAllySummonState::UpdateMotion() {
  StepBodyMotion(true);
  return false;
}

// Set on leaving, so it also holds when the state ends before its countdown.
void TAllySummonState::Leave() { owner->SetBodyRank(TCharacter::RankCharacter); }

void TAllyAppearState::Enter() {
  StartMotion(0);
  TBattleMethod& method = owner->GetBattleMethod();
  method.noHitEffectFlag = 1;
  method.noHitCountdown = frames;
}

bool TAllyAppearState::UpdateLogic() { return CountDown(frames, owner, *status); }

bool TAllyAppearState::UpdateMotion() {
  StepBodyMotion(true);
  return false;
}
