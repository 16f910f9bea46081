// The status of a field enemy: its monster kind and level, its hit points and
// the figures of the kind at that level, the pop point that spawned it and the
// route it has walked from where it was placed; for now also the target flag
// that the target label and the field's target searches read.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <vector>

#include "Status/TCharStatus.h"
#include "Status/TMonsterData.h"
#include "VTL/smart_ptr.h"

class TCharacter;
class TPopPoint;

class TEnemyStatus : public TCharStatus {
 public:
  TEnemyStatus() = default;
  // A spawned enemy of the monster kind at the level, owned by the pop point
  // (may be null), placed with its feet at the foot point. An unknown kind
  // raises "null".
  TEnemyStatus(uint32_t monsterId, uint16_t level, TPopPoint* popPoint, const D3DXVECTOR3& footPoint);
  ~TEnemyStatus() override = default;

  // Not 0 while the enemy has a target; set by hand until the enemy statuses
  // track their targets.
  uint8_t IsTargetFound() const;
  void SetTargetFound(bool found, TCharacter* target);
  void ClearPoints() { points.clear(); }

  // The kind's values scaled to the level by the level curve (each value the
  // coefficient); 0 without a record.
  uint32_t GetLevel() const override { return level; }
  int16_t GetPhysicalAttack() const override;
  int16_t GetPhysicalDefense() const override;
  int16_t GetMagicAttack() const override;
  int16_t GetMagicDefense() const override;
  int16_t GetDex() const override;
  int16_t GetCon() const override;
  // Rates as the record keeps them: its element defences, 1.0 elsewhere.
  float GetElementAttackRate(uint16_t index) const override;
  float GetElementDefenseRate(uint16_t index) const override;
  float GetFamilyRate(uint16_t index) const override;
  int16_t ApplyHit(THit& hit, float rate) override;
  uint32_t AddHp(int32_t amount) override;

  uint32_t level = 0;
  uint32_t hp = 0;
  uint32_t maxHp = 0;
  uint8_t targetFound = 0;
  TCharacter* target = nullptr;
  // What the AI and the attack choices read of the target: its character id,
  // whether the last look at it was blocked, its distance band (gap below 1.0,
  // 2.5, 5.5, beyond) and its angle from the facing in degrees; and the
  // one-shot flag of the damage reaction that makes the next decision the
  // after-damage one.
  uint32_t TargetId = 0;
  uint8_t ViewBlocked = 0;
  uint16_t DistanceBand = 0;
  float TargetAngle = 0.0f;
  uint8_t Rethink = 0;
  // The monster kind's record (its name); may be empty.
  vornSDK::VTL::smart_ptr<TMonsterData> monsterData;
  // The pop point that spawned the enemy; told when the enemy dies.
  TPopPoint* popPoint = nullptr;
  // Where the enemy was placed, raised by its radius, and its route since.
  D3DXVECTOR3 startPoint{0, 0, 0};
  std::vector<D3DXVECTOR3> points;

 private:
  int16_t Scaled(uint32_t coefficient) const;
};
