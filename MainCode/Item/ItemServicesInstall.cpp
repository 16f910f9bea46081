/*
 * Connects the table of item services to the item manager through small free functions. The
 * manager is fetched anew on each call, so nothing is kept here between calls. Some functions
 * accept an empty equipment slot and answer 0 or do nothing, while others read the worn item
 * directly and need one to be there. Items are otherwise passed by serial, and the install call
 * must run before the table is used.
 */
#include "Item/ItemServicesInstall.h"

#include <iterator>

#include "Global/ItemServices.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"

namespace {

using ItemPtr = TItemManager::ItemPtr;

// Callers' slot numbers are handed to the manager unchanged as item kinds, so the build stops if
// the two sets of constants ever differ.
static_assert(EquippedWeapon == TItem::KindWeapon && EquippedRing == TItem::KindRing &&
              EquippedArmour == TItem::KindArmour);

ItemPtr Equipped(uint32_t kind, uint32_t part) { return GetItemManager()->GetEquipped(kind, part); }

bool InBag(uint32_t itemId) { return GetItemManager()->HasItemInBag(itemId); }
bool InStorage(uint32_t itemId) { return GetItemManager()->HasItemInStorage(itemId); }
// Having no ring counts as not worn out; only a worn ring with durability 0 does.
bool RingWornOut() {
  const ItemPtr ring = Equipped(TItem::KindRing, 0);
  return ring && ring->GetDurability() == 0;
}
bool Worn(uint32_t kind, uint32_t part) { return static_cast<bool>(Equipped(kind, part)); }
int16_t Param(uint32_t kind, uint32_t part, uint16_t index) {
  const ItemPtr item = Equipped(kind, part);
  return item ? item->GetParam(index) : 0;
}
int16_t Power(uint32_t kind, uint32_t part) {
  const ItemPtr item = Equipped(kind, part);
  return item ? item->GetPower() : 0;
}
uint16_t WeaponKindBits() {
  const ItemPtr weapon = Equipped(TItem::KindWeapon, 0);
  return weapon ? weapon->weaponKind : 0;
}
uint32_t Durability(uint32_t kind, uint32_t part) {
  const ItemPtr item = Equipped(kind, part);
  return item ? item->GetDurability() : 0;
}
void AddDurability(uint32_t kind, uint32_t part, int32_t amount) {
  if (const ItemPtr item = Equipped(kind, part)) item->AddDurability(amount);
}
void LearnForLevel(std::list<std::string>& lines, uint32_t classBit, uint16_t level) {
  GetItemManager()->LearnForLevel(lines, classBit, level);
}
uint32_t Create(uint32_t itemId) { return GetItemManager()->CreateItem(itemId)->serial; }
// Moves a created item into the bag, or deletes it when its kind has no room. The name is written
// before that choice, so the caller can still name an item that did not fit. After false the
// serial must not be used again.
bool Pocket(uint32_t serial, std::string* name) {
  TItemManager& items = *GetItemManager();
  const ItemPtr item = items.GetItem(serial);
  *name = item ? item->name : std::string();
  if (item && items.HasRoom(item->kind)) {
    items.AddToBag(item);
    return true;
  }
  items.DeleteItemBySerial(serial);
  return false;
}

// The guarded access of an empty slot raises.
float Blade(uint8_t index) { return Equipped(TItem::KindWeapon, 0)->weaponValues[index]; }
uint16_t WornKind() { return Equipped(TItem::KindWeapon, 0)->weaponKind; }
uint32_t DurabilityLeft(uint32_t kind) { return Equipped(kind, 0)->GetDurability(); }
void Wear(uint32_t kind, int32_t amount) { Equipped(kind, 0)->AddDurability(amount); }
uint32_t Socket(uint32_t kind, uint32_t socket) { return Equipped(kind, 0)->socketSerials[socket]; }
uint32_t IdOf(uint32_t serial) { return GetItemManager()->GetItem(serial)->itemId; }
// The local pointer holds the item while its fields are copied into the result.
TConsumableUse Consumable(uint32_t serial) {
  const ItemPtr found = GetItemManager()->GetItem(serial);
  const TItem& item = *found;
  return {item.itemId, item.recovery[TItem::HitPointRecovery], item.recovery[TItem::WeaponRepair],
          item.recovery[TItem::RingRepair], item.recovery[TItem::Cure]};
}
void Delete(uint32_t serial) { GetItemManager()->DeleteItemBySerial(serial); }
ItemPtr ItemOf(uint32_t serial) { return GetItemManager()->GetItem(serial); }
bool HasRoom(uint32_t kind) { return GetItemManager()->HasRoom(kind); }
void AddToBag(const ItemPtr& item) { GetItemManager()->AddToBag(item); }

// Equips by position in a list, counted from 1: number 3 steps two entries from the first. The
// list is built again on each call, so the number fits what the player sees only if the screen
// listed with the same kind, order and `shown` value.
TListedEquip EquipListed(uint32_t kind, uint32_t number, uint32_t shown) {
  TItemManager::ItemList listed;
  GetItemManager()->ListItems(listed, kind, TItemManager::ListBagById, 0, static_cast<uint16_t>(shown));
  // Must come before the step into the list: 0 would step backwards from the first entry, and a
  // number past the size would run off the end.
  if (number == 0 || number > listed.size()) return TListedEquip::Missing;
  if (!GetItemManager()->Equip(std::next(listed.begin(), number - 1)->second)) return TListedEquip::Refused;
  return TListedEquip::Equipped;
}

}  // namespace

void InstallItemServices() {
  // The entries are matched by position alone. InBag, InStorage and HasRoom have the same
  // signature, as do Create and IdOf, or Durability and Socket, so swapping them would still
  // compile and call the wrong function.
  ItemServices = {&InBag,      &InStorage,  &RingWornOut,   &Worn,          &Param,  &Power,
                  &WeaponKindBits, &Durability, &AddDurability, &LearnForLevel, &Create, &Pocket,
                  &Blade,          &WornKind,   &DurabilityLeft, &Wear,  &EquipListed,
                  &Consumable,     &Delete,     &Socket,        &IdOf,   &ItemOf,
                  &HasRoom,        &AddToBag};
}
