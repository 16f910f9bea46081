// One owned item. For now the fields the characters and the status panel
// read.
#pragma once

#include <cstdint>
#include <string>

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
  // A weapon's kind: one bit of nine (1 to 256).
  uint16_t weaponKind = 0;
  // The five sockets: what each takes (0: no socket there) and the serial
  // number of the item set in it (0: empty).
  uint8_t sockets[5] = {};
  uint32_t socketSerials[5] = {};
  // The short name of its picture in the interface manager's sprite table.
  std::string iconName;
  uint32_t durability = 0;
  uint32_t maxDurability = 0;

  // Durability over its maximum; 0 for an item without one.
  float GetDurabilityRatio() const {
    return maxDurability == 0 ? 0.0f : static_cast<float>(durability) / static_cast<float>(maxDurability);
  }
};
