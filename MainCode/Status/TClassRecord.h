// One hero class as the class table describes it; for now its bit and the
// levels the status panel reads: a level for each of the nine weapon kinds and
// the ring level. The class table fills them; until then they are set by hand.
#pragma once

#include <cstdint>

class TClassRecord {
 public:
  static constexpr int WeaponKinds = 9;

  virtual ~TClassRecord() = default;

  // The level for a weapon-kind bit (1, 2, 4 ... 256); 0 for any other value.
  uint8_t GetWeaponLevel(uint32_t weaponKindBit) const {
    for (int k = 0; k < WeaponKinds; ++k) {
      if (weaponKindBit == (1u << k)) return weaponLevels[k];
    }
    return 0;
  }

  uint32_t classBit = 0;
  uint8_t weaponLevels[WeaponKinds] = {};
  uint8_t ringLevel = 0;
};
