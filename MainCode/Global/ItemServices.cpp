/*
 * Answers the lower subsystems' item questions through the ItemServices table, with the null check
 * made at each call. Items travel mostly as serials: CreateItemSerial yields one, and PocketItem,
 * ConsumableOf, ItemOfSerial and DeleteItemSerial take one. Apart from HoldsItem, which combines
 * two answers, the functions add no logic of their own.
 */
#include "Global/ItemServices.h"

#include "Global/InstalledHook.h"

TItemServices ItemServices;

bool BagHoldsItem(uint32_t itemId) { return VORN_HOOK(ItemServices.inBag, "ItemInBag")(itemId); }
bool StorageHoldsItem(uint32_t itemId) { return VORN_HOOK(ItemServices.inStorage, "ItemInStorage")(itemId); }
// The storage is asked only when the bag does not hold the item, so a bag hit needs no storage
// hook.
bool HoldsItem(uint32_t itemId) { return BagHoldsItem(itemId) || StorageHoldsItem(itemId); }
bool IsRingWornOut() { return VORN_HOOK(ItemServices.ringWornOut, "RingWornOut")(); }
bool IsEquipped(uint32_t kind, uint32_t part) { return VORN_HOOK(ItemServices.isEquipped, "IsEquipped")(kind, part); }
int16_t EquippedParam(uint32_t kind, uint32_t part, uint16_t index) {
  return VORN_HOOK(ItemServices.equippedParam, "EquippedParam")(kind, part, index);
}
int16_t EquippedPower(uint32_t kind, uint32_t part) {
  return VORN_HOOK(ItemServices.equippedPower, "EquippedPower")(kind, part);
}
uint16_t EquippedWeaponKind() { return VORN_HOOK(ItemServices.weaponKindBits, "WeaponKindBits")(); }
uint32_t EquippedDurability(uint32_t kind, uint32_t part) {
  return VORN_HOOK(ItemServices.equippedDurability, "EquippedDurability")(kind, part);
}
void AddEquippedDurability(uint32_t kind, uint32_t part, int32_t amount) {
  VORN_HOOK(ItemServices.addEquippedDurability, "AddEquippedDurability")(kind, part, amount);
}
void LearnItemsForLevel(std::list<std::string>& lines, uint32_t classBit, uint16_t level) {
  // The list is the caller's own and is not cleared here, so lines from several calls can gather
  // in it.
  VORN_HOOK(ItemServices.learnForLevel, "LearnForLevel")(lines, classBit, level);
}
uint32_t CreateItemSerial(uint32_t itemId) { return VORN_HOOK(ItemServices.createItem, "CreateItem")(itemId); }
bool PocketItem(uint32_t serial, std::string* name) {
  // After false the serial must not be used again, because the item without room has been deleted.
  return VORN_HOOK(ItemServices.pocketItem, "PocketItem")(serial, name);
}
float WornWeaponBlade(uint8_t index) { return VORN_HOOK(ItemServices.weaponBlade, "WeaponBlade")(index); }
uint16_t WornWeaponKind() { return VORN_HOOK(ItemServices.wornWeaponKind, "WornWeaponKind")(); }
uint32_t WornDurability(uint32_t kind) { return VORN_HOOK(ItemServices.wornDurability, "WornDurability")(kind); }
void WearWorn(uint32_t kind, int32_t amount) { VORN_HOOK(ItemServices.wearWorn, "WearWorn")(kind, amount); }
TListedEquip EquipListedBagItem(uint32_t kind, uint32_t number, uint32_t shown) {
  // The number counts from 1, so a zero-based menu index has to be raised by one first.
  return VORN_HOOK(ItemServices.equipListed, "EquipListed")(kind, number, shown);
}
// The recovery values are returned by value, so they stay usable after DeleteItemSerial has
// removed the item they describe.
TConsumableUse ConsumableOf(uint32_t serial) { return VORN_HOOK(ItemServices.consumable, "Consumable")(serial); }
void DeleteItemSerial(uint32_t serial) { VORN_HOOK(ItemServices.deleteItem, "DeleteItem")(serial); }
uint32_t WornSocketSerial(uint32_t kind, uint32_t socket) {
  return VORN_HOOK(ItemServices.wornSocket, "WornSocket")(kind, socket);
}
uint32_t ItemIdOfSerial(uint32_t serial) { return VORN_HOOK(ItemServices.itemIdOf, "ItemIdOf")(serial); }
vornSDK::VTL::smart_ptr<TItem> ItemOfSerial(uint32_t serial) {
  // Test the pointer before use: an unknown serial gives an empty one here, where ItemIdOfSerial
  // raises an exception.
  return VORN_HOOK(ItemServices.itemOf, "ItemOf")(serial);
}
bool BagHasRoom(uint32_t kind) { return VORN_HOOK(ItemServices.hasRoom, "BagHasRoom")(kind); }
// Nothing is returned, so a caller that must know whether the item fits asks BagHasRoom first.
void AddItemToBag(const vornSDK::VTL::smart_ptr<TItem>& item) { VORN_HOOK(ItemServices.addToBag, "AddToBag")(item); }
