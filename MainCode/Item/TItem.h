// One owned item. For now the fields the characters read.
#pragma once

#include <cstdint>

class TItem {
 public:
  // Kind bits.
  static constexpr uint32_t KindWeapon = 0x8;
  static constexpr uint32_t KindRing = 0x10;

  virtual ~TItem() = default;

  uint32_t itemId = 0;
  uint32_t serial = 0;
  uint32_t kind = 0;
  // A weapon's reach (the length of its hit and the first distance of its
  // trail) and its second blade value.
  float weaponValues[2] = {0.0f, 0.0f};
};
