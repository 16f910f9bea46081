/*
 * Writes what each lasting class skill leaves behind once its cast takes effect. Each TakeEffect
 * derives its numbers from the grade through TSkillValues, stores them in the hero status and then
 * calls its own StartLastingEffect. The bonuses go into the current class's classSkillBonus array
 * and the running time into the class skill countdown, so both outlive the state object.
 * StartLastingEffect is static and gets only the character, so whatever it needs must be in the
 * status before it runs.
 */
#include "Char/charstate/THeroLastingSkillStates.h"

#include "Common/GameNumerics.h"
#include "Input/TButtonTracker.h"
#include "Status/TStatusManager.h"

namespace {

// Item parameter indices.
constexpr int Str = 0;
constexpr int Int = 2;
constexpr int Vit = 4;
constexpr int Men = 5;
constexpr int Dragons = 17;

// The product is formed in double and loses its fraction before it is narrowed to 16 bits: 25 x
// 0.5 = 12.5 gives 12.
int16_t Scaled(int16_t value, double factor) { return static_cast<int16_t>(TruncateToInt32(value * factor)); }

// The SOL blade effects by element 1 to 6.
constexpr uint32_t ElementBlades[6][5] = {{475, 497, 498, 499, 500}, {479, 501, 502, 503, 504},
                                          {490, 513, 514, 515, 516}, {487, 509, 510, 511, 512},
                                          {470, 493, 494, 495, 496}, {482, 505, 506, 507, 508}};
constexpr uint32_t GbrBlades[5] = {532, 534, 535, 536, 537};
constexpr uint32_t DgnBlades[5] = {519, 520, 521, 522, 523};

}  // namespace

// Writes no bonus and no countdown; those wait for TakeEffect, so a cast that ends before it
// leaves the status as it was.
void THeroLastingSkillState::Enter() {
  StartMotion(CastMotion);
  PlayStartEffect(owner);
}

void THeroSkillStateSOL::TakeEffect() {
  heroStatus->ChooseAttackElement();
  // The chosen element is kept as the skill charge because StartLastingEffect reads it back from
  // there. Storing it later would show the blades of the previous charge.
  heroStatus->SetClassSkillCharge(heroStatus->GetAttackElement());
  heroStatus->SetClassSkillCountdown(TSkillValues(grade).TimedCountdown());
  StartLastingEffect(owner);
}

void THeroSkillStateSOL::StartLastingEffect(TCharacter* hero) {
  const uint32_t element = GetStatusManager()->GetHeroStatus()->GetClassSkillCharge();
  // Elements count from 1 and rows from 0, so element 3 plays the row that begins with 490. Any
  // value outside 1 to 6 plays nothing.
  if (element >= 1 && element <= 6) PlayBladeEffects(hero, ElementBlades[element - 1]);
}

void THeroSkillStateWAR::TakeEffect() {
  const TSkillValues v(grade);
  // Assigned, not added: a new cast replaces the earlier bonus in this slot.
  heroStatus->GetCurrentClass().classSkillBonus[Str] = Scaled(heroStatus->GetEquipmentParam(Str), v.rate);
  heroStatus->SetClassSkillCountdown(v.TimedCountdown());
  StartLastingEffect(owner);
}

void THeroSkillStateWAR::StartLastingEffect(TCharacter* hero) { PlayClassSkillEffect(hero, 552); }

void THeroSkillStateSCR::TakeEffect() {
  const TSkillValues v(grade);
  heroStatus->GetCurrentClass().classSkillBonus[Int] = Scaled(heroStatus->GetEquipmentParam(Int), v.rate);
  heroStatus->SetClassSkillCountdown(v.TimedCountdown());
  StartLastingEffect(owner);
}

void THeroSkillStateSCR::StartLastingEffect(TCharacter* hero) { PlayClassSkillEffect(hero, 554); }

void THeroSkillStateBSK::TakeEffect() {
  const TSkillValues v(grade);
  const double r1 = v.SteppedRate();
  int16_t* bonus = heroStatus->GetCurrentClass().classSkillBonus;
  bonus[Int] = Scaled(heroStatus->GetEquipmentParam(Str), r1);
  // The sign is applied before the fraction is dropped, so the loss is rounded towards zero: a Vit
  // of 15 at rate 0.5 gives -7.5 and is stored as -7.
  bonus[Men] = static_cast<int16_t>(TruncateToInt32(-(heroStatus->GetEquipmentParam(Vit) * r1)));
  heroStatus->SetClassSkillCountdown(v.duration);
  StartLastingEffect(owner);
}

void THeroSkillStateBSK::StartLastingEffect(TCharacter* hero) { PlayClassSkillEffect(hero, 560); }

void THeroSkillStateGNL::TakeEffect() {
  // No bonus is stored for this skill; the countdown is all that it leaves in the status.
  heroStatus->SetClassSkillCountdown(TSkillValues(grade).TimedCountdown());
  StartLastingEffect(owner);
}

void THeroSkillStateGNL::StartLastingEffect(TCharacter* hero) { PlayClassSkillEffect(hero, 573); }

void THeroSkillStateWZD::TakeEffect() {
  const TSkillValues v(grade);
  const double r1 = v.SteppedRate();
  int16_t* bonus = heroStatus->GetCurrentClass().classSkillBonus;
  bonus[Int] = Scaled(heroStatus->GetEquipmentParam(Int), r1);
  bonus[Men] = static_cast<int16_t>(TruncateToInt32(-(heroStatus->GetEquipmentParam(Men) * r1)));
  // The plain duration is used here, as in BSK, where the other skills take TimedCountdown.
  heroStatus->SetClassSkillCountdown(v.duration);
  StartLastingEffect(owner);
}

void THeroSkillStateWZD::StartLastingEffect(TCharacter* hero) { PlayClassSkillEffect(hero, 558); }

void THeroSkillStateSGE::TakeEffect() {
  const TSkillValues v(grade);
  heroStatus->GetCurrentClass().classSkillBonus[Int] = Scaled(heroStatus->GetEquipmentParam(Int), v.rate);
  heroStatus->SetClassSkillCountdown(v.TimedCountdown());
  // Every grade is reached 2 x k frames sooner than with the class's own.
  const int32_t step = heroStatus->GetCurrentClass().chargeSpeed + 10;
  // A chargeSpeed of 20 makes the step 30 and the thresholds 30, 60, 90, 120 and 150.
  for (int k = 0; k < 5; ++k) ChargeGradeThresholds[k] = (k + 1) * step;
  StartLastingEffect(owner);
}

void THeroSkillStateSGE::StartLastingEffect(TCharacter* hero) { PlayClassSkillEffect(hero, 562); }

void THeroSkillStateGBR::TakeEffect() {
  heroStatus->SetClassSkillCountdown(TSkillValues(grade).TimedCountdown());
  StartLastingEffect(owner);
}

void THeroSkillStateGBR::StartLastingEffect(TCharacter* hero) { PlayBladeEffects(hero, GbrBlades); }

void THeroSkillStateEPR::TakeEffect() {
  heroStatus->SetClassSkillCountdown(TSkillValues(grade).TimedCountdown());
  StartLastingEffect(owner);
}

void THeroSkillStateEPR::StartLastingEffect(TCharacter* hero) { PlayClassSkillEffect(hero, 564); }

void THeroSkillStateDGN::TakeEffect() {
  const TSkillValues v(grade);
  // The rate itself is the bonus, with no equipment value behind it: 12.9 is stored as 12, and a
  // rate below 1 as 0.
  heroStatus->GetCurrentClass().classSkillBonus[Dragons] = static_cast<int16_t>(TruncateToInt32(v.rate));
  heroStatus->SetClassSkillCountdown(v.TimedCountdown());
  StartLastingEffect(owner);
}

void THeroSkillStateDGN::StartLastingEffect(TCharacter* hero) { PlayBladeEffects(hero, DgnBlades); }
