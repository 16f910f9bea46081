// What the statuses of monsters on both sides compute alike from the kind's
// record and a level: the six fighting values and the maximum hit points on
// the level curve, the attack and defence values the battle reads, the
// element defences, and the steps of a hit's damage.
#pragma once

#include <cstdint>

#include "Common/GameNumerics.h"
#include "Status/TMonsterData.h"

class THit;

// The order of a monster status's six values.
enum TMonsterValue : uint8_t {
  PhysicalAttackValue,
  DexValue,
  PhysicalDefenseValue,
  MagicAttackValue,
  ConValue,
  MagicDefenseValue,
  MonsterValueCount
};

// The kind's values at the level, each kept as 16 bits; the maximum from the
// record's MaxHp read as signed.
void ScaleMonsterValues(const TMonsterData& data, uint32_t level, int16_t values[MonsterValueCount],
                        int32_t& maxHp);

// Attack values count x 1.5, defence values x 0.75, truncated.
int16_t MonsterAttackValue(int16_t value);
int16_t MonsterDefenseValue(int16_t value);

// The record's damage factor of element index 6 to 11; 1.0 elsewhere and
// without a record.
float MonsterElementDefenseRate(const TMonsterData* data, uint16_t index);

// The figures of the hit against the monster: the defence by the hit's attack
// kind (both: the two defences' half sum), x 1.8 for hits of the boosted side,
// the level difference, the row's factor, the element defence of the hit's
// element and the hit's rate against the kind's family.
TMonsterHitSteps MonsterHitStepsOf(const THit& hit, float rate, uint32_t boostedSide, uint32_t level,
                                   const TMonsterData* data, int16_t physicalDefense, int16_t magicDefense);
