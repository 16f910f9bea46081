// The hero status's side of the class skills: the lasting effect's countdown
// and its end, and the hooks through which the hero's states build the skill
// states and restart a lasting effect.
#include "Input/TButtonTracker.h"
#include "Status/THeroStatus.h"

namespace {

THeroStatus::ClassSkillFactory classSkillFactory = nullptr;
THeroStatus::LastingEffectStarter lastingEffectStarter = nullptr;

constexpr int ChargeGrades = 5;
constexpr int32_t ClassThresholdBase = 12;

}  // namespace

void THeroStatus::SetClassSkillHooks(ClassSkillFactory factory, LastingEffectStarter starter) {
  classSkillFactory = factory;
  lastingEffectStarter = starter;
}

void THeroStatus::CreateClassSkillState(TCharacter* hero, uint8_t grade) {
  if (classSkillFactory != nullptr) classSkillFactory(hero, currentClass.classBit, grade);
}

void THeroStatus::RestoreClassSkillEffect(TCharacter* hero) {
  if (lastingEffectStarter != nullptr) lastingEffectStarter(hero, currentClass.classBit);
}

bool THeroStatus::TickClassCountdown() {
  if (classSkillCountdown == 0) return false;
  if (--classSkillCountdown != 0) return false;
  ResetClassCounters();
  return true;
}

void THeroStatus::ResetClassCounters() {
  for (int16_t& bonus : currentClass.classSkillBonus) bonus = 0;
  classSkillCountdown = 0;
  const int32_t step = currentClass.chargeSpeed + ClassThresholdBase;
  for (int k = 0; k < ChargeGrades; ++k) ChargeGradeThresholds[k] = (k + 1) * step;
}
