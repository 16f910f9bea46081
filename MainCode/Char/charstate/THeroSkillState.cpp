/*
 * Drives the class skills and keeps their lasting effects. The two-motion state plays its first
 * motion, calls TakeEffect, opens the chain through chainFlag and plays the second; the base's
 * UpdateLogic reads that flag to let queued attacks take over. The effects are held by the hero's
 * battle method and not by the state, so they can outlast it, and starting new ones first ends the
 * old.
 */
#include "Char/charstate/THeroSkillState.h"

#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Char/composite/TButtonEvent.h"
#include "Char/composite/THeroBattleMethod.h"
#include "Common/GameNumerics.h"
#include "Global/EventServices.h"
#include "Global/ItemServices.h"
#include "HitEffect/THitEffect.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

constexpr uint32_t StartFlash = 594;
const D3DXVECTOR3 Forward(0.0f, 0.0f, 1.0f);
const D3DXVECTOR3 Down(0.0f, -1.0f, 0.0f);

// Null without a battle method or with one of another type; an effect then still plays but is not
// kept for a later clearing.
THeroBattleMethod* HeroMethod(TCharacter* owner) {
  return owner->HasBattleMethod() ? dynamic_cast<THeroBattleMethod*>(&owner->GetBattleMethod()) : nullptr;
}

}  // namespace

THeroSkillState::THeroSkillState(TCharacter* owner, uint8_t grade) : THeroState(owner), grade(grade) {}

bool THeroSkillState::UpdateLogic() {
  // Presses are queued even before the chain opens, so those made during the first motion are
  // ready when it does.
  Queue().AddAttackQueue();
  // A hand-over has already replaced this state; the test below then looks
  // at the new state's motion.
  if (chainFlag != 0) TakeChainAttack();
  if (IsAtLastFrame()) BackToNeutral();
  return false;
}

bool THeroSkillState::TakeChainAttack() {
  TQueuedAttackRules rules;
  rules.classSkill = false;
  return TakeQueuedAttack(owner, heroStatus, rules);
}

void THeroSkillState::PlayStartEffect(TCharacter* owner) {
  CFrame* body = owner->GetBodyNode().get();
  const D3DXVECTOR3 none(0.0f, 0.0f, 0.0f);
  PlayEventEffect(StartFlash, nullptr, body, body, body, &none, &Forward, 1.0f, nullptr);
}

THeroTwoMotionSkillState::THeroTwoMotionSkillState(TCharacter* owner, uint8_t grade, uint32_t first, uint32_t second,
                                                   bool endsHits)
    : THeroSkillState(owner, grade), firstMotion(first), secondMotion(second), endsHits(endsHits) {}

bool THeroTwoMotionSkillState::UpdateMotion() {
  if (StepBodyMotion(false) || !IsAtLastFrame()) return false;
  // Stands before the test of the motion, so the end of the second motion ends its hits too.
  if (endsHits) ClearHits();
  // Keeps TakeEffect to a single call: the end of the second motion stops here, and so does an
  // open chain.
  if (CurrentMotion() != firstMotion || chainFlag != 0) return false;
  TakeEffect();
  chainFlag = 1;
  StartMotion(secondMotion);
  return false;
}

TSkillValues::TSkillValues(uint8_t grade) : g(grade) {
  const TClassRecord& record = GetStatusManager()->GetHeroStatus()->GetCurrentClass();
  duration = record.skillDuration;
  rate = record.skillFactor;
  gradeRate = record.skillGrowth;
}

// Grade 3, growth 12.4 and duration 100 give trunc(37.2) + 100 = 137. The sum is cut to 16 bits,
// so above 65535 it wraps.
uint16_t TSkillValues::TimedCountdown() const { return static_cast<uint16_t>(TruncateToInt32(g * gradeRate) + duration); }

// Equals (g + 1) x G: growth 5 gives 5 at grade 0 and 15 at grade 2.
double TSkillValues::SteppedRate() const { return g * gradeRate + gradeRate; }

void ClearClassSkillEffects(TCharacter* owner) {
  if (THeroBattleMethod* method = HeroMethod(owner)) method->ClearClassEffects();
}

void PlayClassSkillEffect(TCharacter* owner, uint32_t effectNo) {
  ClearClassSkillEffects(owner);
  CFrame* body = owner->GetBodyNode().get();
  const D3DXVECTOR3 none(0.0f, 0.0f, 0.0f);
  VTL::smart_ptr<THitEffect> effect =
      PlayEventEffect(effectNo, nullptr, body, body, body, &none, &Forward, 1.0f, owner);
  if (THeroBattleMethod* method = HeroMethod(owner)) method->AddClassEffect(effect);
}

void PlayBladeEffects(TCharacter* owner, const uint32_t (&effects)[5]) {
  // Comes before the weapon test, so the old effects end even when no new ones can be placed.
  ClearClassSkillEffects(owner);
  if (!IsEquipped(EquippedWeapon, 0)) return;
  const float reach = WornWeaponBlade(0);
  const float base = WornWeaponBlade(1);
  // Five points leave four gaps, hence the quarter. A base of 0.2 and a reach of 1.0 give steps of
  // 0.2 and effects at -0.2, -0.4, -0.6, -0.8 and -1.0 on the blade's z axis.
  const float step = (reach - base) * 0.25f;
  CFrame* blade = owner->GetPart(0).operator->();
  THeroBattleMethod* method = HeroMethod(owner);
  for (int k = 0; k < 5; ++k) {
    const D3DXVECTOR3 along(0.0f, 0.0f, -(base + static_cast<float>(k) * step));
    VTL::smart_ptr<THitEffect> effect =
        PlayEventEffect(effects[k], blade, nullptr, nullptr, blade, &along, &Down, 1.0f, owner);
    if (method != nullptr) method->AddClassEffect(effect);
  }
}
