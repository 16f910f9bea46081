// One owned item: the copies of its record's fixed data, the values rolled
// when it was made (parameters, base value, durability, open sockets) and the
// serial numbers of the items set into its sockets. Items are made, filed and
// deleted by the item manager; everyone else holds them in smart_ptr.
#pragma once

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"
#include "Item/TItemImage.h"
#include "Item/TItemTexts.h"
#include "VTL/smart_ptr.h"

class TItem : public TItemTexts {
 public:
  // Kind bits, one per item table family.
  static constexpr uint32_t KindPlain = 0x1;
  static constexpr uint32_t KindBuildup = 0x2;
  static constexpr uint32_t KindImportant = 0x4;
  static constexpr uint32_t KindWeapon = 0x8;
  static constexpr uint32_t KindRing = 0x10;
  static constexpr uint32_t KindArmour = 0x20;
  static constexpr uint32_t KindSkill = 0x40;
  static constexpr uint32_t KindMagic = 0x80;
  static constexpr uint32_t KindHole = 0x100;
  // The kinds that sit in equipment slots.
  static constexpr uint32_t KindEquipment = KindWeapon | KindRing | KindArmour;
  // The kinds that share the general bag pocket.
  static constexpr uint32_t KindGeneral = KindPlain | KindBuildup | KindImportant | KindHole;
  static constexpr int ParamCount = 18;
  static constexpr int SocketCount = 5;
  // Parameters above this are shown and used as this.
  static constexpr int16_t ParamCeiling = 100;

  // The order of a consumable's recovery values.
  enum Recovery : int { HitPointRecovery, WeaponRepair, RingRepair, Cure, RecoveryCount };

  // An empty item under a new serial number.
  TItem();
  // An item read from its save block; the items of its sockets are loaded and
  // filed through the item manager first and their new serials kept.
  explicit TItem(vornSDK::Common::IByteStream& stream);
  // An item rebuilt from another chapter's image; its socket items are made
  // from the images of the same map.
  TItem(const vornSDK::VTL::smart_ptr<TItemImage>& image, const TItemImageMap& images);
  virtual ~TItem() = default;

  uint32_t GetDurability() const { return durability; }
  uint32_t GetMaxDurability() const { return maxDurability; }
  // Adds the signed amount, kept within 0..maximum; a negative amount changes
  // nothing while the training flag is set. Answers the new durability.
  uint32_t AddDurability(int32_t amount);
  // Parameter 0 to 17 (Str to Men, the six elements, the six monster
  // families) with the items of the open lower sockets added, at most 100; 0
  // for any other index.
  int16_t GetParam(int index) const;
  int16_t GetStr() const { return GetParam(0); }
  int16_t GetDex() const { return GetParam(1); }
  int16_t GetInt() const { return GetParam(2); }
  int16_t GetCon() const { return GetParam(3); }
  int16_t GetVit() const { return GetParam(4); }
  int16_t GetMen() const { return GetParam(5); }
  int16_t GetFire() const { return GetParam(6); }
  int16_t GetWater() const { return GetParam(7); }
  int16_t GetWind() const { return GetParam(8); }
  int16_t GetEarth() const { return GetParam(9); }
  int16_t GetLight() const { return GetParam(10); }
  int16_t GetDark() const { return GetParam(11); }
  int16_t GetBeastman() const { return GetParam(12); }
  int16_t GetMagicBeast() const { return GetParam(13); }
  int16_t GetMatter() const { return GetParam(14); }
  int16_t GetUndead() const { return GetParam(15); }
  int16_t GetDemon() const { return GetParam(16); }
  int16_t GetDragon() const { return GetParam(17); }
  // The own base value with the lower sockets' added; equipment stops at its
  // base-value limit.
  int16_t GetBaseValue() const;
  // Attack or defence: the level curve of the base-value total (armour: body
  // halved, hands and legs quartered); other kinds the total itself.
  int16_t GetPower() const;
  // The power the item would have with that base-value total.
  int16_t GetPowerFromBase(int16_t baseTotal) const;
  // Durability over its maximum; 1 for an item without one (nothing to wear).
  float GetDurabilityRatio() const;
  // The blacksmith's price of a full repair; 1 for an item without durability.
  int32_t GetRepairPrice() const;
  // Writes the save block, the blocks of its socket items inside it.
  void Save(vornSDK::Common::IByteStream& stream) const;

  // ---- panels: text lines (alpha 0) appended to the interface manager's
  // list of that name at the origin (x, y) ----
  // The panel of the item's kind for the view mode: equipment 0 detail, 1
  // comparison with the worn item, 2 description; weapons and rings 3 and 4
  // after refining and its comparison, above that the refining result's
  // description; armour above 1 its description. Other kinds show one panel
  // whatever the mode; an unknown kind shows nothing.
  void DrawDetail(const std::string& listName, int32_t x, int32_t y, uint16_t mode) const;
  // The compose preview of equipment with the partner item set into the
  // socket (0-4 upper, 5-9 lower): mode 0 the values after synthesis, 1
  // their comparison with the worn item, any other the description.
  void DrawSynthesisView(const std::string& listName, int32_t x, int32_t y, uint16_t mode, uint32_t partnerSerial,
                         uint16_t socketIndex) const;

  void DrawWeaponDetail(const std::string& listName, int32_t x, int32_t y) const;
  void DrawRingDetail(const std::string& listName, int32_t x, int32_t y) const;
  void DrawGuardDetail(const std::string& listName, int32_t x, int32_t y) const;
  void DrawItemDetail(const std::string& listName, int32_t x, int32_t y) const;
  void DrawImportantItemDetail(const std::string& listName, int32_t x, int32_t y) const;
  void DrawBuildupItemDetail(const std::string& listName, int32_t x, int32_t y) const;
  void DrawSkillMagicDetail(const std::string& listName, int32_t x, int32_t y) const;
  void DrawWeaponComparison(const std::string& listName, int32_t x, int32_t y) const;
  void DrawRingComparison(const std::string& listName, int32_t x, int32_t y) const;
  void DrawGuardComparison(const std::string& listName, int32_t x, int32_t y) const;
  void DrawWeaponAfterSynthesis(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                                uint16_t socketIndex) const;
  void DrawRingAfterSynthesis(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                              uint16_t socketIndex) const;
  void DrawGuardAfterSynthesis(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                               uint16_t socketIndex) const;
  void DrawWeaponSynthesisComparison(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                                     uint16_t socketIndex) const;
  void DrawRingSynthesisComparison(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                                   uint16_t socketIndex) const;
  void DrawGuardSynthesisComparison(const std::string& listName, int32_t x, int32_t y, uint32_t partnerSerial,
                                    uint16_t socketIndex) const;
  void DrawWeaponDescription(const std::string& listName, int32_t x, int32_t y) const;
  void DrawRingDescription(const std::string& listName, int32_t x, int32_t y) const;
  void DrawGuardDescription(const std::string& listName, int32_t x, int32_t y) const;
  // The description of the item refining this one yields; nothing for an
  // item without a refining result.
  void DrawWeaponResultDescription(const std::string& listName, int32_t x, int32_t y) const;
  void DrawRingResultDescription(const std::string& listName, int32_t x, int32_t y) const;
  // The values refining gives, and their comparison with the worn item;
  // nothing for an item without a refining result.
  void DrawWeaponAfterRefining(const std::string& listName, int32_t x, int32_t y) const;
  void DrawRingAfterRefining(const std::string& listName, int32_t x, int32_t y) const;
  void DrawWeaponRefiningComparison(const std::string& listName, int32_t x, int32_t y) const;
  void DrawRingRefiningComparison(const std::string& listName, int32_t x, int32_t y) const;

  // The socket items that count for parameters and base value: open lower
  // sockets with a serial.
  bool LowerSocketCounts(int k) const { return lowerSockets[k] != 0 && lowerSocketSerials[k] != 0; }

  // Made while the hero was in the extra-dungeon class; never saved.
  uint8_t extraDungeon = 0;
  // Of a Fix table: exact values, given socket contents.
  uint8_t fixed = 0;
  uint32_t itemId = 0;
  uint32_t serial = 0;
  uint32_t kind = 0;
  uint32_t extraValue = 0;
  uint8_t gloveFlag = 0;
  // The classes that may wear the item (one bit each) and the class level it
  // asks for.
  uint32_t classMask = 0;
  uint32_t requiredLevel = 0;
  uint32_t price = 0;
  uint32_t sellPrice = 0;
  // A consumable's hit-point recovery, weapon repair, ring repair and cure.
  uint16_t recovery[RecoveryCount] = {};
  uint32_t smithPrice = 0;
  // Zero-based level of a skill, magic or socket item.
  uint16_t socketLevel = 0;
  // An armour's part: 0 body, 1 hands, 2 legs.
  uint16_t armourPart = 0;
  // A weapon's reach (the length of its hit and the first distance of its
  // trail) and its second blade value.
  float weaponValues[2] = {0.0f, 0.0f};
  // A weapon's kind (one bit of nine, 1 to 256); the kinds a skill fits.
  uint16_t weaponKind = 0;
  uint32_t maxDurability = 0;
  uint32_t durability = 0;
  // The item's own parameters; GetParam adds the socket items.
  int16_t params[ParamCount] = {};
  int16_t baseValue = 0;
  int16_t baseLimit = 0;
  uint32_t powerLevel = 0;
  uint32_t secondPower = 0;
  // The five upper sockets (skills in a weapon, magic in a ring) and the five
  // lower ones (reinforcement items): open or not, and the serial of the item
  // set in each (0: empty).
  uint8_t sockets[SocketCount] = {};
  uint8_t lowerSockets[SocketCount] = {};
  uint32_t socketSerials[SocketCount] = {};
  uint32_t lowerSocketSerials[SocketCount] = {};
  // How high a weapon lies above the ground.
  float weaponLift = 0.0f;
  // The short name of its picture in the interface manager's sprite table.
  std::string iconName;
};

// Tests: the serial counter, which otherwise only counts up for the run.
void SetItemSerialCounterForTesting(uint32_t value);
