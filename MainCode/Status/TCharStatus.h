// The status of every character that fights, as the battle code reads it: the
// level, the attack and defence values, the element and family rates, the
// damage a hit does and the hit points. The hero's, the field enemies' and the
// allies' statuses implement it.
//
// Parameter index (shared with the item parameters and the class counters):
// 0 STR, 1 DEX, 2 INT, 3 CON, 4 VIT, 5 MEN, 6-11 fire, water, wind, earth,
// light, dark, 12-17 the enemy families; a hit's element e is index e + 5.
#pragma once

#include <cstdint>

class THit;

class TCharStatus {
 public:
  static constexpr uint16_t FirstElementIndex = 6;
  static constexpr uint16_t FirstFamilyIndex = 12;
  static constexpr uint16_t ParamCount = 18;

  virtual ~TCharStatus() = default;

  virtual uint32_t GetLevel() const = 0;
  virtual int16_t GetPhysicalAttack() const = 0;
  virtual int16_t GetPhysicalDefense() const = 0;
  virtual int16_t GetMagicAttack() const = 0;
  virtual int16_t GetMagicDefense() const = 0;
  // The physical and the magic side of a hit's power rate.
  virtual int16_t GetDex() const = 0;
  virtual int16_t GetCon() const = 0;
  // Rates, 1.0 neutral, never negative: the attacks of element index 6 to 11,
  // the damage taken from it, the damage against family index 12 to 17.
  virtual float GetElementAttackRate(uint16_t index) const = 0;
  virtual float GetElementDefenseRate(uint16_t index) const = 0;
  virtual float GetFamilyRate(uint16_t index) const = 0;
  // The damage the hit does at the rate, taken off the hit points through
  // AddHp; 0 and nothing changed without hit points or when the hit does not
  // get through.
  virtual int16_t ApplyHit(THit& hit, float rate) = 0;
  // Adds (or takes) hit points, kept within 0..maximum; answers the new hit
  // points.
  virtual uint32_t AddHp(int32_t amount) = 0;
  // Restores hit points: at once here; the hero pays them out over time.
  virtual void Heal(int32_t amount) { AddHp(amount); }
  // Hit points a draining orb brings: added within the maximum here; the hero
  // status pools them.
  virtual void AddRecovery(uint32_t amount) { AddHp(static_cast<int32_t>(amount)); }
};
