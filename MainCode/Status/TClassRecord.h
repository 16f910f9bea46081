// One hero class as the class table describes it; for now its bit, its level,
// the costs of its class skill and the levels the charge grades are capped
// at: a level for each of the nine weapon kinds and the magic (ring) level.
// The class table fills them; until then they are set by hand.
#pragma once

#include <cstdint>

class TClassRecord {
 public:
  static constexpr int WeaponKinds = 9;
  static constexpr int ParamCount = 18;

  virtual ~TClassRecord() = default;

  // The level for a weapon-kind bit (1, 2, 4 ... 256); 0 for any other value.
  uint8_t GetWeaponLevel(uint32_t weaponKindBit) const {
    for (int k = 0; k < WeaponKinds; ++k) {
      if (weaponKindBit == (1u << k)) return weaponLevels[k];
    }
    return 0;
  }

  uint32_t classBit = 0;
  uint32_t level = 1;
  // Durability the class skill takes from the weapon and the ring at charge
  // grade 0, and the growth of both per grade.
  uint16_t weaponCost = 0;
  uint16_t ringCost = 0;
  float costGrowth = 0.0f;
  // The class skill: frames of its lasting effect, its factor (also the
  // chance of a full-force hit of class 0x10000) and its growth per charge
  // grade; the charge speed behind the charge thresholds.
  uint16_t skillDuration = 0;
  float skillFactor = 0.0f;
  float skillGrowth = 0.0f;
  uint8_t chargeSpeed = 0;
  uint8_t weaponLevels[WeaponKinds] = {};
  // The magic level: the cap of a ring input's charge grade.
  uint8_t ringLevel = 0;
  // What the running class skill adds, by item parameter index 0 to 17.
  int16_t classSkillBonus[ParamCount] = {};
};
