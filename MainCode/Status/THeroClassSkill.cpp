// The hero status's side of the class skills: the payment from the weapon and
// the ring, the lasting effect's countdown and its end, and the hooks through
// which the hero's states build the skill states and restart a lasting effect.
#include "Common/GameNumerics.h"
#include "Input/TButtonTracker.h"
#include "Global/ItemServices.h"
#include "Status/THeroStatus.h"

namespace {

THeroStatus::ClassSkillFactory classSkillFactory = nullptr;
THeroStatus::LastingEffectStarter lastingEffectStarter = nullptr;

constexpr int ChargeGrades = 5;
constexpr int32_t ClassThresholdBase = 12;

// The classes whose lasting effect starts again on a dungeon map (0x2000
// shares the routine of 0x1).
constexpr uint32_t RestartingClasses = 0x1 | 0x2 | 0x4 | 0x8 | 0x20 | 0x100 | 0x2000 | 0x8000 | 0x10000 | 0x20000 | 0x40000;

}  // namespace

void THeroStatus::SetClassSkillHooks(ClassSkillFactory factory, LastingEffectStarter starter) {
  classSkillFactory = factory;
  lastingEffectStarter = starter;
}

bool THeroStatus::RestartsLastingEffect(uint32_t classBit) {
  return classBit != 0 && (classBit & (classBit - 1)) == 0 && (classBit & RestartingClasses) != 0;
}

bool THeroStatus::PayClassSkillCost(uint8_t grade, bool force) {
  if ((currentClassBit == GuardCounterClass || currentClassBit == DownCounterClass) && !force) return false;
  if (!IsEquipped(EquippedWeapon, 0) || !IsEquipped(EquippedRing, 0)) return false;
  // Both costs are taken as 16-bit values.
  const auto weaponCost = static_cast<uint16_t>(GrownCost(currentClass->weaponCost, grade, currentClass->costGrowth));
  const auto ringCost = static_cast<uint16_t>(GrownCost(currentClass->ringCost, grade, currentClass->costGrowth));
  if (EquippedDurability(EquippedWeapon, 0) < weaponCost || EquippedDurability(EquippedRing, 0) < ringCost) return false;
  AddEquippedDurability(EquippedWeapon, 0, -static_cast<int32_t>(weaponCost));
  AddEquippedDurability(EquippedRing, 0, -static_cast<int32_t>(ringCost));
  return true;
}

void THeroStatus::CreateClassSkillState(TCharacter* hero, uint8_t grade) {
  if (classSkillFactory != nullptr) classSkillFactory(hero, currentClassBit, grade);
}

void THeroStatus::RestoreClassSkillEffect(TCharacter* hero) {
  if (lastingEffectStarter != nullptr && RestartsLastingEffect(currentClassBit)) {
    lastingEffectStarter(hero, currentClassBit);
  }
}

bool THeroStatus::TickClassCountdown() {
  if (classSkillCountdown == 0) return false;
  if (--classSkillCountdown != 0) return false;
  ResetClassCounters();
  return true;
}

void THeroStatus::ResetClassCounters() {
  for (int16_t& bonus : currentClass->classSkillBonus) bonus = 0;
  classSkillCountdown = 0;
  SetChargeThresholds(currentClass->chargeSpeed);
}

void THeroStatus::SetChargeThresholds(uint8_t chargeSpeed) {
  const int32_t step = chargeSpeed + ClassThresholdBase;
  for (int k = 0; k < ChargeGrades; ++k) ChargeGradeThresholds[k] = (k + 1) * step;
}
