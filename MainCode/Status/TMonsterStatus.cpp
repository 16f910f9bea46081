/*
 * Sets up a monster's figures for its level and takes damage off its hit points.
 */
#include "Status/TMonsterStatus.h"

#include "Status/TStatusManager.h"

TMonsterStatus::TMonsterStatus(uint32_t monsterId, uint32_t level)
    : MonsterId(monsterId), Level(level), MonsterData(GetStatusManager()->GetMonsterData(monsterId)) {
  // This sets MaxHp, so it has to run before the hit points are filled from it.
  ScaleToLevel();
  Hp = MaxHp;
}

int16_t TMonsterStatus::ApplyHitBoosting(THit& hit, float rate, uint32_t boostedSide) {
  if (Hp == 0) return 0;
  const int16_t damage = MonsterHitDamage(
      MonsterHitStepsOf(hit, rate, boostedSide, Level, MonsterData, GetPhysicalDefense(), GetMagicDefense()));
  AddHp(-damage);
  return damage;
}

void TMonsterStatus::AddClampedHp(int32_t amount) {
  // The sum is made in 64 bits so that a large amount cannot overflow before it is clamped.
  const int64_t sum = static_cast<int64_t>(Hp) + amount;
  Hp = sum < 0 ? 0 : (sum > MaxHp ? MaxHp : static_cast<int32_t>(sum));
}
