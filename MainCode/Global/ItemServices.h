// What the subsystems below the items ask of the item manager: whether the
// bag or the storage holds an item, what the equipped pieces add and how
// worn they are, the skills a level teaches, new items and stolen ones. The item library installs the hooks at
// start-up (Item/ItemServicesInstall.h); a hook used before that raises
// CNullPointerException naming it.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "VTL/smart_ptr.h"

class TItem;

// The equipment slots by item kind; the part is 0, for armour 0 to 2.
constexpr uint32_t EquippedWeapon = 0x8;
constexpr uint32_t EquippedRing = 0x10;
constexpr uint32_t EquippedArmour = 0x20;

// What using a consumable does, in the item's own order of recovery values.
struct TConsumableUse {
  uint32_t itemId = 0;
  uint16_t hitPoints = 0;
  uint16_t weaponRepair = 0;
  uint16_t ringRepair = 0;
  uint16_t cure = 0;
};

// The answer of equipping from the bag's listing.
enum class TListedEquip : uint8_t { Missing, Refused, Equipped };

struct TItemServices {
  bool (*inBag)(uint32_t itemId) = nullptr;
  bool (*inStorage)(uint32_t itemId) = nullptr;
  bool (*ringWornOut)() = nullptr;
  bool (*isEquipped)(uint32_t kind, uint32_t part) = nullptr;
  int16_t (*equippedParam)(uint32_t kind, uint32_t part, uint16_t index) = nullptr;
  int16_t (*equippedPower)(uint32_t kind, uint32_t part) = nullptr;
  uint16_t (*weaponKindBits)() = nullptr;
  uint32_t (*equippedDurability)(uint32_t kind, uint32_t part) = nullptr;
  void (*addEquippedDurability)(uint32_t kind, uint32_t part, int32_t amount) = nullptr;
  void (*learnForLevel)(std::list<std::string>& lines, uint32_t classBit, uint16_t level) = nullptr;
  uint32_t (*createItem)(uint32_t itemId) = nullptr;
  bool (*pocketItem)(uint32_t serial, std::string* name) = nullptr;
  float (*weaponBlade)(uint8_t index) = nullptr;
  uint16_t (*wornWeaponKind)() = nullptr;
  uint32_t (*wornDurability)(uint32_t kind) = nullptr;
  void (*wearWorn)(uint32_t kind, int32_t amount) = nullptr;
  TListedEquip (*equipListed)(uint32_t kind, uint32_t number, uint32_t shown) = nullptr;
  TConsumableUse (*consumable)(uint32_t serial) = nullptr;
  void (*deleteItem)(uint32_t serial) = nullptr;
  uint32_t (*wornSocket)(uint32_t kind, uint32_t socket) = nullptr;
  uint32_t (*itemIdOf)(uint32_t serial) = nullptr;
  vornSDK::VTL::smart_ptr<TItem> (*itemOf)(uint32_t serial) = nullptr;
  bool (*hasRoom)(uint32_t kind) = nullptr;
  void (*addToBag)(const vornSDK::VTL::smart_ptr<TItem>& item) = nullptr;
};
extern TItemServices ItemServices;

bool BagHoldsItem(uint32_t itemId);
bool StorageHoldsItem(uint32_t itemId);
// In the bag or in the storage.
bool HoldsItem(uint32_t itemId);
// A ring is equipped and its durability is 0.
bool IsRingWornOut();
bool IsEquipped(uint32_t kind, uint32_t part);
// The piece's parameter (socketed items included); 0 with the slot empty.
int16_t EquippedParam(uint32_t kind, uint32_t part, uint16_t index);
// 0 with the slot empty.
int16_t EquippedPower(uint32_t kind, uint32_t part);
// The equipped weapon's kind bit; 0 without a weapon.
uint16_t EquippedWeaponKind();
uint32_t EquippedDurability(uint32_t kind, uint32_t part);
// Adds to the piece's durability within its range (a loss is kept off while
// equipment is unbreakable); nothing with the slot empty.
void AddEquippedDurability(uint32_t kind, uint32_t part, int32_t amount);
// Teaches the class's skills and magic of the level; their lines are appended.
void LearnItemsForLevel(std::list<std::string>& lines, uint32_t classBit, uint16_t level);
// A new item of the id; its serial.
uint32_t CreateItemSerial(uint32_t itemId);
// The item of the serial goes into the bag when its pocket has room (true),
// else it is deleted. The name is the item's, empty without one.
bool PocketItem(uint32_t serial, std::string* name);

// The hero's own reads of the worn weapon and ring (part 0): unlike the reads
// above, an empty slot raises CNullPointerException.
// The weapon's blade value: 0 its reach, 1 the second.
float WornWeaponBlade(uint8_t index);
uint16_t WornWeaponKind();
uint32_t WornDurability(uint32_t kind);
void WearWorn(uint32_t kind, int32_t amount);
// The serial set into upper socket (0 to 4) of the worn weapon or ring, 0
// for an empty socket.
uint32_t WornSocketSerial(uint32_t kind, uint32_t socket);

// Equips the number-th (from 1) item of the kind among the first `shown` of
// the bag listed by id; Missing when there is no such item.
TListedEquip EquipListedBagItem(uint32_t kind, uint32_t number, uint32_t shown);
// What the item of the serial does when used, and its id; a serial that names
// no item raises CNullPointerException, as does ItemIdOfSerial.
TConsumableUse ConsumableOf(uint32_t serial);
uint32_t ItemIdOfSerial(uint32_t serial);
// The item leaves the bag or storage and is deleted with its socket items.
void DeleteItemSerial(uint32_t serial);

// The field's items (drops and box contents): the item filed under the
// serial (empty for none), whether the bag's pocket of the kind has room, and
// an item into the bag.
vornSDK::VTL::smart_ptr<TItem> ItemOfSerial(uint32_t serial);
bool BagHasRoom(uint32_t kind);
void AddItemToBag(const vornSDK::VTL::smart_ptr<TItem>& item);
