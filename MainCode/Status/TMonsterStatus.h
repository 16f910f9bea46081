// What the statuses of monsters on both sides share: the kind, the level, the
// hit points and the six fighting values on the level curve, and the figures
// the battle reads from them (attack values x 1.5, defence values x 0.75, the
// kind's element defences, neutral attack and family rates).
#pragma once

#include <cstdint>

#include "Status/MonsterFigures.h"
#include "Status/TCharStatus.h"
#include "Status/TMonsterData.h"

class TMonsterStatus : public TCharStatus {
 public:
  uint32_t GetLevel() const override { return Level; }
  int16_t GetPhysicalAttack() const override { return MonsterAttackValue(Values[PhysicalAttackValue]); }
  int16_t GetPhysicalDefense() const override { return MonsterDefenseValue(Values[PhysicalDefenseValue]); }
  int16_t GetMagicAttack() const override { return MonsterAttackValue(Values[MagicAttackValue]); }
  int16_t GetMagicDefense() const override { return MonsterDefenseValue(Values[MagicDefenseValue]); }
  int16_t GetDex() const override { return Values[DexValue]; }
  int16_t GetCon() const override { return Values[ConValue]; }
  float GetElementAttackRate(uint16_t) const override { return 1.0f; }
  float GetElementDefenseRate(uint16_t index) const override {
    return MonsterElementDefenseRate(MonsterData, index);
  }
  float GetFamilyRate(uint16_t) const override { return 1.0f; }

  uint32_t MonsterId = 0;
  uint32_t Level = 0;
  int32_t MaxHp = 0;
  int32_t Hp = 0;
  int16_t Values[MonsterValueCount] = {};
  // The kind's record, the status manager's.
  TMonsterData* MonsterData = nullptr;

 protected:
  // Without a kind (level 0, no hit points).
  TMonsterStatus() = default;
  // The kind's figures at the level, full hit points. An unknown kind raises
  // CNullPointerException "null".
  TMonsterStatus(uint32_t monsterId, uint32_t level);

  // The figures at Level again.
  void ScaleToLevel() { ScaleMonsterValues(*MonsterData, Level, Values, MaxHp); }
  // The damage of the hit, hits of the boosted side striking x 1.8, taken off
  // through AddHp; 0 without hit points.
  int16_t ApplyHitBoosting(THit& hit, float rate, uint32_t boostedSide);
  // Hp + amount within 0..MaxHp.
  void AddClampedHp(int32_t amount);
};
