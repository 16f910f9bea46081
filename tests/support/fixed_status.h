// A status of fixed figures for battle tests: every value a public field,
// hit points within 0..maximum, ApplyHit takes the hit's base power.
#pragma once

#include "Common/GameNumerics.h"
#include "Hit/THit.h"
#include "Status/TCharStatus.h"

namespace vorn_test {

// The getters read the fields at each call, so a test may change a figure between two hits and the
// next calculation sees it.
class TFixedStatus : public TCharStatus {
 public:
  uint32_t GetLevel() const override { return level; }
  int16_t GetPhysicalAttack() const override { return physicalAttack; }
  int16_t GetPhysicalDefense() const override { return physicalDefense; }
  int16_t GetMagicAttack() const override { return magicAttack; }
  int16_t GetMagicDefense() const override { return magicDefense; }
  int16_t GetDex() const override { return dex; }
  int16_t GetCon() const override { return con; }
  // The three rates ignore which element or family is asked for: one figure stands for all of
  // them.
  float GetElementAttackRate(uint16_t) const override { return elementAttackRate; }
  float GetElementDefenseRate(uint16_t) const override { return elementDefenseRate; }
  float GetFamilyRate(uint16_t) const override { return familyRate; }
  // Returns the full base power even when fewer hit points were left: with hp 20 and a power of 30
  // it returns 30. A status already at 0 takes nothing and returns 0. The float argument has no
  // effect.
  int16_t ApplyHit(THit& hit, float) override {
    if (hp == 0) return 0;
    AddHp(-hit.basePower);
    return hit.basePower;
  }
  // Stores the new hit points and returns them, not the amount that was added.
  uint32_t AddHp(int32_t amount) override { return hp = AddClamped(hp, amount, maxHp); }

  uint32_t level = 1;
  int16_t physicalAttack = 0;
  int16_t physicalDefense = 0;
  int16_t magicAttack = 0;
  int16_t magicDefense = 0;
  int16_t dex = 0;
  int16_t con = 0;
  float elementAttackRate = 1.0f;
  float elementDefenseRate = 1.0f;
  float familyRate = 1.0f;
  // Independent of maxHp: a test that raises the maximum must set this as well to start at full
  // health.
  uint32_t hp = 100;
  uint32_t maxHp = 100;
};

}  // namespace vorn_test
