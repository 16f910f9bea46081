// One owned item. For now the fields the characters and the status panel
// read, and the durability change every wearing and repair goes through.
#pragma once

#include <cstdint>
#include <string>

class TItem {
 public:
  // Kind bits.
  static constexpr uint32_t KindWeapon = 0x8;
  static constexpr uint32_t KindRing = 0x10;
  static constexpr uint32_t KindArmour = 0x20;
  static constexpr uint32_t KindSkill = 0x40;
  static constexpr uint32_t KindMagic = 0x80;
  // The kinds that sit in equipment slots.
  static constexpr uint32_t KindEquipment = KindWeapon | KindRing | KindArmour;
  static constexpr int ParamCount = 18;

  // The order of a consumable's recovery values.
  enum Recovery : int { HitPointRecovery, WeaponRepair, RingRepair, Cure, RecoveryCount };

  virtual ~TItem() = default;

  uint32_t GetDurability() const { return durability; }
  uint32_t GetMaxDurability() const { return maxDurability; }
  // Adds the signed amount, kept within 0..maximum; a negative amount changes
  // nothing while the training flag is set. Answers the new durability.
  uint32_t AddDurability(int32_t amount);
  // Status parameter 0 to 17 (Str to Men, the six elements, the six enemy
  // families); 0 for any other index. The socket items do not add yet.
  int16_t GetParam(int index) const { return index >= 0 && index < ParamCount ? params[index] : 0; }
  // The power shown as attack (weapon, ring) or defence (armour) and summed
  // by the battle rules; for now the stored power.
  int16_t GetPower() const;

  uint32_t itemId = 0;
  uint32_t serial = 0;
  uint32_t kind = 0;
  // A weapon's reach (the length of its hit and the first distance of its
  // trail) and its second blade value.
  float weaponValues[2] = {0.0f, 0.0f};
  // A weapon's kind: one bit of nine (1 to 256).
  uint16_t weaponKind = 0;
  // The five upper sockets: what each takes (0: no socket there) and the
  // serial number of the item set in it (0: empty).
  uint8_t sockets[5] = {};
  uint32_t socketSerials[5] = {};
  // The classes that may wear the item (one bit each) and the class level it
  // asks for.
  uint32_t classMask = 0;
  uint32_t requiredLevel = 0;
  // An armour's part: 0 body, 1 hands, 2 legs.
  uint16_t armourPart = 0;
  // A consumable's hit-point recovery, weapon repair, ring repair and cure.
  uint16_t recovery[RecoveryCount] = {};
  std::string name;
  // The mesh shown where it lies on a field, and the texture replacing the
  // mesh's own (empty: the mesh's).
  std::string meshName;
  std::string textureName;
  // How high a weapon lies above the ground.
  float weaponLift = 0.0f;
  // The short name of its picture in the interface manager's sprite table.
  std::string iconName;
  uint32_t durability = 0;
  uint32_t maxDurability = 0;
  int16_t params[18] = {};
  int16_t power = 0;

  // Durability over its maximum; 0 for an item without one.
  float GetDurabilityRatio() const {
    return maxDurability == 0 ? 0.0f : static_cast<float>(durability) / static_cast<float>(maxDurability);
  }
};
