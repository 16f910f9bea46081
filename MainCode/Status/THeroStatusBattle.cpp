// The hero status's fighting values, built from the class's base stats, the
// class skill bonuses, the equipment and the passives, and the damage a hit
// does to the hero.
#include <algorithm>

#include "Common/GameNumerics.h"
#include "Hit/THit.h"
#include "Global/ItemServices.h"
#include "Status/THeroStatus.h"

using namespace vornSDK;

namespace {

constexpr float RowFactorLimit = 2.0f;
constexpr uint16_t UndeadFamily = 15;
constexpr uint16_t DragonFamily = 17;
constexpr uint32_t UndeadPassive = 28;
constexpr uint32_t DragonPassive = 29;
constexpr uint32_t PhysicalDefensePassive = 9;
constexpr uint32_t MagicDefensePassive = 10;
// Element index + this is the passive adding to the defence against it.
constexpr uint32_t ElementDefensePassiveOffset = 14;
// GetEquipmentParam writes out its armour slots by hand, so a change to this count has to be
// repeated there.
constexpr int ArmourParts = 3;

// The passive of the physical attack with a weapon of each kind bit.
constexpr std::pair<uint16_t, uint32_t> WeaponKindPassives[] = {
    {0x20, 11}, {0x100, 12}, {0x1, 13}, {0x2, 14}, {0x10, 15}, {0x4, 16}, {0x8, 17}, {0x40, 18}, {0x80, 19}};

}  // namespace

// Adds one parameter over the weapon, the ring and the three armour parts. The sum is kept in 32
// bits and narrowed only on return, so the total has to fit in 16 bits.
int16_t THeroStatus::GetEquipmentParam(uint16_t index) const {
  const std::pair<uint32_t, uint32_t> slots[] = {
      {EquippedWeapon, 0}, {EquippedRing, 0}, {EquippedArmour, 0}, {EquippedArmour, 1}, {EquippedArmour, 2}};
  int32_t sum = 0;
  for (const auto& [kind, part] : slots) sum += EquippedParam(kind, part, index);
  return static_cast<int16_t>(sum);
}

int16_t THeroStatus::GetStatValue(uint16_t stat) const {
  // The index goes straight into baseStats and classSkillBonus below, so the range check must come
  // first.
  if (stat >= TClassRecord::StatCount) return 0;
  return static_cast<int16_t>(
      StatWithPercent(baseStats[stat], currentClass->classSkillBonus[stat], GetEquipmentParam(stat)));
}

// Only the ring counts here; an element parameter on the weapon or the armour adds nothing to the
// attack.
int16_t THeroStatus::GetElementAttack(uint16_t index) const {
  if (index < FirstElementIndex || index >= FirstElementIndex + ElementCount) return 0;
  return EquippedParam(EquippedRing, 0, index);
}

int16_t THeroStatus::GetElementDefense(uint16_t index) const {
  if (index < FirstElementIndex || index >= FirstElementIndex + ElementCount) return 0;
  double sum = 0.0;
  for (uint32_t part = 0; part < ArmourParts; ++part) sum += EquippedParam(EquippedArmour, part, index);
  // Element index 6 selects passive 20, index 7 passive 21 and so on.
  const uint32_t passive = index + ElementDefensePassiveOffset;
  if (HasPassive(passive)) sum += static_cast<double>(GetPassiveValue(passive));
  // The sign is turned: armour values 10, 5 and 0 with a passive of 5 sum to 20 and return -20.
  // Callers therefore get a negative percentage for positive armour values.
  return static_cast<int16_t>(TruncateToInt32(-sum));
}

// Adds the weapon's parameter and the class skill bonus at the same index. Only two of the
// families have a passive on top, and the sum stays a double until the end so that a fractional
// passive value is not cut early.
int16_t THeroStatus::GetFamilyBonus(uint16_t index) const {
  if (index < FirstFamilyIndex || index >= ParamCount) return 0;
  double bonus = EquippedParam(EquippedWeapon, 0, index) + currentClass->classSkillBonus[index];
  if (index == UndeadFamily && HasPassive(UndeadPassive)) bonus += static_cast<double>(GetPassiveValue(UndeadPassive));
  if (index == DragonFamily && HasPassive(DragonPassive)) bonus += static_cast<double>(GetPassiveValue(DragonPassive));
  return static_cast<int16_t>(TruncateToInt32(bonus));
}

float THeroStatus::GetElementAttackRate(uint16_t index) const { return PercentRate(GetElementAttack(index)); }

float THeroStatus::GetElementDefenseRate(uint16_t index) const { return PercentRate(GetElementDefense(index)); }

float THeroStatus::GetFamilyRate(uint16_t index) const { return PercentRate(GetFamilyBonus(index)); }

// The weapon's power and stat 0 form the attack, and the factor comes from the passive that
// matches the weapon's kind.
int16_t THeroStatus::GetPhysicalAttack() const {
  // Without a weapon the kind is 0, which no passive names.
  const uint16_t weaponKind = EquippedWeaponKind();
  float factor = 1.0f;
  for (const auto& [kind, passive] : WeaponKindPassives) {
    // The kind is compared as a whole value, not as a mask, and the kinds in the table are
    // distinct, so at most one entry can match. The passive's value replaces the 1.0 and is not
    // added to it.
    if (weaponKind == kind && HasPassive(passive)) factor = GetPassiveValue(passive);
  }
  return static_cast<int16_t>(HeroPhysicalAttack(EquippedPower(EquippedWeapon, 0), GetStatValue(0), factor));
}

int16_t THeroStatus::GetPhysicalDefense() const {
  int32_t armourPower = 0;
  // The three powers are summed before the factor is passed on, so the passive is applied once and
  // not per part.
  for (uint32_t part = 0; part < ArmourParts; ++part) armourPower += EquippedPower(EquippedArmour, part);
  const float factor = HasPassive(PhysicalDefensePassive) ? GetPassiveValue(PhysicalDefensePassive) : 1.0f;
  return static_cast<int16_t>(HeroPhysicalDefense(GetStatValue(4), armourPower, factor));
}

int16_t THeroStatus::GetMagicAttack() const {
  return static_cast<int16_t>(HeroMagicAttack(EquippedPower(EquippedRing, 0), GetStatValue(2)));
}

int16_t THeroStatus::GetMagicDefense() const {
  const float factor = HasPassive(MagicDefensePassive) ? GetPassiveValue(MagicDefensePassive) : 1.0f;
  return static_cast<int16_t>(HeroMagicDefense(GetStatValue(5), factor));
}

int16_t THeroStatus::ApplyHit(THit& hit, float rate) {
  // A record's factor of 2.5 counts as 2.0 while 1.5 stays 1.5. There is no lower limit, and a hit
  // without a record uses 1.0.
  const float factor = hit.record != nullptr ? std::min(hit.record->damageFactor, RowFactorLimit) : 1.0f;
  return ApplyHitWithRates(hit, rate, factor);
}

// Gathers the hit's and the hero's figures into the terms for HeroHitDamage, then takes the result
// off through AddHp. The return value is the computed damage, which need not equal the hit points
// actually lost.
int16_t THeroStatus::ApplyHitWithRates(THit& hit, float rate, float factor) {
  if (hitPoints == 0) return 0;
  THeroHitTerms terms;
  const uint32_t kind = hit.GetAttackKind();
  const int32_t physical = GetPhysicalDefense();
  const int32_t magic = GetMagicDefense();
  // Kind 0 meets the physical defence, kind 1 the magic defence, and other kinds the mean of both:
  // 31 and 20 give 25.5, cut to 25.
  terms.defence = kind == 0   ? physical
                  : kind == 1 ? magic
                              : static_cast<int16_t>(TruncateToInt32((magic + physical) * 0.5));
  terms.power = hit.basePower;
  terms.hitLevel = hit.GetLevel();
  terms.ownLevel = GetLevel();
  terms.rate = rate;
  terms.factor = factor;
  // Kinds above 2 share the averaged defence with kind 2 but do not count as magic, so the element
  // step below passes them by.
  terms.magic = kind == 1 || kind == 2;
  terms.powerRate = hit.GetPowerRate();
  if (terms.magic && hit.element >= 1 && hit.element <= 6) {
    // Elements 1 to 6 become parameter indices 6 to 11. Any other element leaves elementRate as
    // THeroHitTerms sets it up.
    terms.elementRate = GetElementDefenseRate(static_cast<uint16_t>(hit.element + 5));
  }
  terms.scale = hit.damageScale;
  const int32_t damage = HeroHitDamage(terms);
  // Without this exit a negative result would reach AddHp as a positive amount and heal the hero.
  if (damage < 0) return 0;
  AddHp(-damage);
  return static_cast<int16_t>(damage);
}
