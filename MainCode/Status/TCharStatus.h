// The status of every character that fights, as the battle code reads it:
// the level, the element defence rates, the damage a hit does and the hit
// points. For now only the hero status implements it, and only these
// operations; the attack figures come with the statuses themselves.
#pragma once

#include <cstdint>

class THit;

class TCharStatus {
 public:
  virtual ~TCharStatus() = default;

  virtual uint32_t GetLevel() const = 0;
  // The damage multiplier for parameter index 6 to 11 (fire to dark); 1.0 is
  // neutral, never negative.
  virtual float GetElementDefenseRate(uint16_t index) const = 0;
  // The damage the hit does at the rate, taken off the hit points; 0 and
  // nothing changed without hit points or when the hit does not get through.
  virtual int16_t ApplyHit(THit& hit, float rate) = 0;
  // Adds (or takes) hit points, kept within 0..maximum; answers the new hit
  // points.
  virtual uint32_t AddHp(int32_t amount) = 0;
  // Hit points a draining orb brings: added within the maximum here; the hero
  // status pools them.
  virtual void AddRecovery(uint32_t amount) { AddHp(static_cast<int32_t>(amount)); }
};
