/*
 * Prepares each weapon skill on entry: Begin starts the first motion and, where asked, plays the
 * flash and turns the hero to the target. HLD and SUM also place five effects along the blade,
 * which their Leave ends.
 */
#include "Char/charstate/THeroWeaponSkillStates.h"

#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Char/composite/TBattleMethod.h"
#include "Status/THeroStatus.h"

namespace {

constexpr uint32_t HldBlades[5] = {546, 547, 548, 549, 550};
constexpr uint32_t SumBlades[5] = {539, 541, 542, 543, 544};

}  // namespace

void THeroWeaponSkillState::Begin(bool flash, bool turn) {
  StartMotion(GetFirstMotion());
  if (flash) PlayStartEffect(owner);
  if (turn) TurnToAttackTarget(owner);
}

void THeroSkillStateHLD::Enter() {
  // Stored before Begin, so the charge already holds this grade when the motion starts.
  heroStatus->SetClassSkillCharge(grade);
  Begin(true, true);
  PlayBladeEffects(owner, HldBlades);
}

void THeroSkillStateHLD::Leave() { ClearClassSkillEffects(owner); }

void THeroSkillStateTHF::Enter() {
  heroStatus->SetClassSkillCharge(grade);
  Begin(true, true);
}

void THeroSkillStateDRD::Enter() {
  Begin(true, true);
  if (owner->HasBattleMethod()) {
    TBattleMethod& method = owner->GetBattleMethod();
    // The flag and its countdown are set as a pair.
    method.noHitEffectFlag = 1;
    method.noHitCountdown = NoHitFrames;
  }
}

void THeroSkillStateSMN::Enter() {
  heroStatus->SetClassSkillCharge(grade);
  // No flash and no turn: the hero keeps its facing.
  Begin(false, false);
}

void THeroSkillStateSUM::Enter() {
  Begin(true, true);
  PlayBladeEffects(owner, SumBlades);
}

void THeroSkillStateSUM::Leave() { ClearClassSkillEffects(owner); }
