/*
 * Works out the numbers a monster fights with from its record and level. ScaleMonsterValues yields
 * the raw values, MonsterAttackValue and MonsterDefenseValue put their factor on one such value,
 * and MonsterHitStepsOf only gathers the inputs of a hit's damage, leaving the arithmetic to the
 * code that takes the steps. No state is kept here.
 */
#include "Status/MonsterFigures.h"

#include "Hit/THit.h"
#include "Status/TCharStatus.h"

namespace {

constexpr float AttackFactor = 1.5f;
constexpr float DefenseFactor = 0.75f;
constexpr uint8_t Elements = 6;
constexpr uint8_t Families = 6;

}  // namespace

void ScaleMonsterValues(const TMonsterData& data, uint32_t level, int16_t values[MonsterValueCount],
                        int32_t& maxHp) {
  // The order must stay that of TMonsterValue, because one index serves both the coefficients and
  // the values.
  const uint32_t coefficients[MonsterValueCount] = {data.PhysicalAttack, data.Dex, data.PhysicalDefense,
                                                   data.MagicAttack,    data.Con, data.MagicDefense};
  for (int i = 0; i < MonsterValueCount; ++i) {
    values[i] = static_cast<int16_t>(LevelCurveValue(level, static_cast<double>(coefficients[i])));
  }
  maxHp = LevelCurveValue(level, static_cast<double>(static_cast<int32_t>(data.MaxHp)));
}

int16_t MonsterAttackValue(int16_t value) { return static_cast<int16_t>(ScaleTruncated(value, AttackFactor)); }

int16_t MonsterDefenseValue(int16_t value) { return static_cast<int16_t>(ScaleTruncated(value, DefenseFactor)); }

float MonsterElementDefenseRate(const TMonsterData* data, uint16_t index) {
  // Indices 6 to 11 map to entries 0 to 5, so index 8 reads ElementDefense[2].
  if (data == nullptr || index < TCharStatus::FirstElementIndex || index >= TCharStatus::FirstElementIndex + Elements) {
    return 1.0f;
  }
  return data->ElementDefense[index - TCharStatus::FirstElementIndex];
}

TMonsterHitSteps MonsterHitStepsOf(const THit& hit, float rate, uint32_t boostedSide, uint32_t level,
                                   const TMonsterData* data, int16_t physicalDefense, int16_t magicDefense) {
  TMonsterHitSteps steps;
  const uint8_t kind = hit.GetAttackKind();
  steps.power = hit.basePower;
  if (kind == 0) {
    steps.defence = physicalDefense;
  } else if (kind == 1) {
    steps.defence = magicDefense;
  } else {
    // Defences of 31 and 20 give 25.5 and so 25; the sum is taken as int and can't overflow 16
    // bits.
    steps.defence = static_cast<int16_t>(TruncateToInt32((magicDefense + physicalDefense) * 0.5));
  }
  steps.rate = rate;
  steps.boosted = hit.GetSide() == boostedSide;
  // Widened before subtracting: a level 3 hit on a level 10 monster gives -7 instead of wrapping
  // around.
  steps.levelDifference = static_cast<int64_t>(hit.GetLevel()) - static_cast<int64_t>(level);
  steps.rowFactor = hit.record != nullptr ? hit.record->damageFactor : 1.0f;
  steps.magicSide = kind == 1 || kind == 2;
  steps.elementMultiplier = hit.elementMultiplier;
  // Elements count from 1; 0 means no element and leaves the steps' default in place.
  if (data != nullptr && hit.element >= 1 && hit.element <= Elements) {
    steps.elementDefense = data->ElementDefense[hit.element - 1];
  }
  // Kind 2 counts on both sides; a kind above 2 gets the halved defence sum but neither side.
  steps.physicalSide = kind == 0 || kind == 2;
  if (data != nullptr && data->Family >= 1 && data->Family <= Families) {
    steps.familyRate = hit.familyRates[data->Family - 1];
  }
  steps.scale = hit.damageScale;
  return steps;
}
