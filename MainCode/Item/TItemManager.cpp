/*
 * Makes and holds the single item manager and looks after its live items. The all-items map
 * resolves serials, while the bag, storage, learned map and slots hold pointers to the same items,
 * so a removal has to clear each place concerned. A given item goes to the bag if its pocket has
 * room, else to storage, else it is deleted. Listings are built from the maps on request and
 * change nothing.
 */
#include "Item/TItemManager.h"

#include <algorithm>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Event/TEventManager.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "Interface/TInterfaceManager.h"
#include "Item/ItemListing.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

VTL::smart_ptr<TItemManager> itemManager;

constexpr uint32_t PassiveLargerPocket = 1;

// Kinds within KindGeneral share one pocket and are counted together; another kind is counted by
// itself.
uint32_t PocketMaskOf(uint32_t kind) { return (kind & TItem::KindGeneral) != 0 ? TItem::KindGeneral : kind; }

// Shown at once, or queued after the commands already waiting.
void Announce(const std::string& text, bool asCommand) {
  if (asCommand) {
    GetEventManager()->AddCommand(TEventManager::Command(new TNoticeCommand(text)), true);
  } else {
    GetInterfaceManager()->ShowNotice(text, true);
  }
}

}  // namespace

// ---- the singleton ----------------------------------------------------------------

TItemManager* GetItemManager() {
  if (!itemManager) {
    // Filed before the load: the skill and magic rows enter their learn
    // entries through this accessor.
    itemManager = VTL::smart_ptr<TItemManager>(new TItemManager);
    try {
      itemManager->LoadTables();
      itemManager->GiveStartingItems();
    } catch (...) {
      // Without this the next call would find a half-loaded manager and return it; now it starts
      // the load afresh.
      itemManager.reset();
      throw;
    }
  }
  return itemManager.operator->();
}

TItemManager* PeekItemManager() { return itemManager ? itemManager.operator->() : nullptr; }

// Raw pointers got from GetItemManager must not be used after this; the next call there builds a
// new manager.
void ReleaseItemManager() { itemManager.reset(); }

TItemManager* InstallEmptyItemManager() {
  itemManager = VTL::smart_ptr<TItemManager>(new TItemManager);
  return itemManager.operator->();
}

void TItemManager::Reset() {
  // Released first, since GetItemManager would otherwise just return the manager that exists.
  ReleaseItemManager();
  GetItemManager();
}

// ---- lookup -----------------------------------------------------------------------

TItemManager::ItemPtr TItemManager::GetItem(uint32_t serial) const {
  const auto found = allItems.find(serial);
  return found == allItems.end() ? ItemPtr() : found->second;
}

bool TItemManager::HasItemInBag(uint32_t itemId) const {
  for (const auto& [serial, item] : bag) {
    if (item->itemId == itemId) return true;
  }
  return false;
}

bool TItemManager::HasItemInStorage(uint32_t itemId) const {
  for (const auto& [serial, item] : storage) {
    if (item->itemId == itemId) return true;
  }
  return false;
}

// Yields the slot itself, so the caller can tell an empty slot from a kind that has none (null).
// The part counts for armour only.
const TItemManager::ItemPtr* TItemManager::SlotOf(uint32_t kind, uint32_t part) const {
  if (kind == TItem::KindWeapon) return &weapon;
  if (kind == TItem::KindRing) return &ring;
  if (kind == TItem::KindArmour && part < 3) return &armour[part];
  return nullptr;
}

TItemManager::ItemPtr* TItemManager::SlotOf(uint32_t kind, uint32_t part) {
  // The cast only takes off the const added for the shared lookup; the object here is not const.
  return const_cast<ItemPtr*>(static_cast<const TItemManager*>(this)->SlotOf(kind, part));
}

TItemManager::ItemPtr TItemManager::GetEquipped(uint32_t kind, uint32_t part) const {
  const ItemPtr* slot = SlotOf(kind, part);
  return slot == nullptr ? ItemPtr() : *slot;
}

void TItemManager::SetEquipped(uint32_t kind, uint32_t part, ItemPtr item) {
  ItemPtr* slot = SlotOf(kind, part);
  if (slot != nullptr) *slot = std::move(item);
}

bool TItemManager::IsEquipped(const TItem& item) const {
  for (const ItemPtr* slot : {&weapon, &ring, &armour[0], &armour[1], &armour[2]}) {
    if (*slot && (*slot)->serial == item.serial) return true;
  }
  return false;
}

bool TItemManager::IsEquippedBySerial(uint32_t serial) const { return IsEquipped(*GetItem(serial)); }

// Changes the slots alone; unlike Unequip it leaves the hero's model as it is.
void TItemManager::EmptySlotsHolding(uint32_t serial) {
  for (ItemPtr* slot : {&weapon, &ring, &armour[0], &armour[1], &armour[2]}) {
    if (*slot && (*slot)->serial == serial) slot->reset();
  }
}

// ---- counting and room ------------------------------------------------------------

uint32_t TItemManager::CountItems(uint32_t mask, uint8_t where) const {
  const ItemMap& from = where == ListStorage ? storage : bag;
  uint32_t n = 0;
  // An item counts once if it matches any bit: mask 24 counts weapons (8) and rings (16) together.
  for (const auto& [serial, item] : from) n += (item->kind & mask) != 0 ? 1 : 0;
  return n;
}

uint16_t TItemManager::GetGeneralPocketSize() const {
  return GetStatusManager()->GetHeroStatus()->HasPassive(PassiveLargerPocket) ? GeneralPocketWithPassive : PocketSize;
}

bool TItemManager::HasRoom(uint32_t kind) const {
  const uint32_t mask = PocketMaskOf(kind);
  const uint32_t held = CountItems(mask, ListBag);
  // Worn items stay in the bag and so take up room. With 12 places, 11 held general items leave
  // room for one more and 12 leave none.
  return held < (mask == TItem::KindGeneral ? GetGeneralPocketSize() : PocketSize);
}

// ---- adding and moving ------------------------------------------------------------

void TItemManager::FileItem(const ItemPtr& item) { allItems[item->serial] = item; }

bool TItemManager::AddToBag(const ItemPtr& item) {
  if (!HasRoom(item->kind)) return false;
  // The all-items map is not touched, so the item must be filed separately for GetItem to find it.
  bag[item->serial] = item;
  return true;
}

void TItemManager::PutInBag(const ItemPtr& item) { bag[item->serial] = item; }

bool TItemManager::AddToStorage(const ItemPtr& item) {
  storage[item->serial] = item;
  return true;
}

bool TItemManager::FileIntoStorage(const ItemPtr& item) {
  allItems[item->serial] = item;
  storage[item->serial] = item;
  return true;
}

bool TItemManager::MoveToStorage(uint32_t serial) {
  EmptySlotsHolding(serial);
  // The serial must be filed: GetItem answers an unknown one with an empty pointer, which would be
  // stored under it.
  storage[serial] = GetItem(serial);
  bag.erase(serial);
  return true;
}

bool TItemManager::MoveToBag(uint32_t serial) {
  bag[serial] = GetItem(serial);
  storage.erase(serial);
  return true;
}

void TItemManager::GiveItem(const ItemPtr& item, bool announce, bool asCommand) {
  const TItem& given = *item;
  // Announced before the room test, so this notice also precedes the one about storage or
  // discarding.
  if (announce) Announce(Common::MakeString("%sを手に入れた", given.name.c_str()), asCommand);
  if (HasRoom(given.kind)) {
    AddToBag(item);
    return;
  }
  StoreOrDiscard(item, announce, asCommand);
}

void TItemManager::StoreOrDiscard(const ItemPtr& item, bool announce, bool asCommand) {
  // Counted by the item's own kind, not by pocket: with 254 matching items in storage it still
  // goes in, with 255 it does not.
  if (HasStorageRoom(item->kind)) {
    AddToStorage(item);
    if (announce) Announce("空きがないので倉庫へ送りました", asCommand);
    return;
  }
  if (announce) Announce("アイテムはこれ以上持てないので破棄します", asCommand);
  DeleteItem(item);
}

// ---- listing ----------------------------------------------------------------------

const TItemManager::ItemMap& ListingSource(const TItemManager& items, uint32_t mask, uint8_t where) {
  // One skill or magic bit sends the whole mask to the learned map, and `where` no longer matters.
  if ((mask & (TItem::KindSkill | TItem::KindMagic)) != 0) return items.GetLearned();
  return where == TItemManager::ListStorage ? items.GetStorage() : items.GetBag();
}

uint32_t ListingKey(const TItemManager& items, const TItem& item, uint8_t where) {
  // A worn item sorts by its armour part, so worn hands (part 1) get key 1 and come before an
  // unworn item of id 40. ListBagById turns this off.
  return where != TItemManager::ListBagById && items.IsEquipped(item) ? item.armourPart : item.itemId;
}

void TItemManager::ListItems(ItemList& out, uint32_t mask, uint8_t where, uint32_t start, uint16_t count) const {
  ItemList sorted;
  for (const auto& [serial, item] : ListingSource(*this, mask, where)) {
    if ((item->kind & mask) == 0) continue;
    // A multimap keeps equal keys in insertion order, and the source runs by serial, so the lower
    // serial comes first.
    sorted.emplace(ListingKey(*this, *item, where), item);
  }
  out.clear();
  uint32_t position = 0;
  for (const auto& entry : sorted) {
    // Start 8 with count 8 skips positions 0 to 7 and lists 8 to 15.
    if (position++ < start) continue;
    out.insert(out.end(), entry);
    if (count != 0 && out.size() >= count) break;
  }
}

void TItemManager::SortItems(SortedItems& out, uint32_t mask, uint8_t where) const {
  out.clear();
  for (const auto& [serial, item] : ListingSource(*this, mask, where)) {
    if ((item->kind & mask) == 0) continue;
    // Points at the map's own holder, not at a copy, so erasing that entry leaves the pointer
    // dangling.
    out.emplace_back(ListingKey(*this, *item, where), &item);
  }
  // Items of one key keep the map's order, which is by serial.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    // std::sort does not keep the order of equal keys, so the serial decides and the result
    // matches ListItems.
    return a.first != b.first ? a.first < b.first : (*a.second)->serial < (*b.second)->serial;
  });
}

// ---- removing and deleting --------------------------------------------------------

void TItemManager::RemoveFromInventory(uint32_t serial) {
  EmptySlotsHolding(serial);
  // Storage is tried only when the bag did not hold the serial.
  if (bag.erase(serial) == 0) storage.erase(serial);
}

void TItemManager::DeleteItemBySerial(uint32_t serial) {
  EmptySlotsHolding(serial);
  if (bag.erase(serial) == 0) storage.erase(serial);
  const auto found = allItems.find(serial);
  if (found == allItems.end()) return;
  // This copy keeps the item alive while its entries are erased.
  const ItemPtr item = found->second;
  if ((item->kind & TItem::KindEquipment) != 0) {
    // Socket items are looked up by serial in the all-items map; left there, they would outlive
    // the equipment that held them.
    for (int k = 0; k < TItem::SocketCount; ++k) {
      if (item->sockets[k] != 0 && item->socketSerials[k] != 0) allItems.erase(item->socketSerials[k]);
      if (item->LowerSocketCounts(k)) allItems.erase(item->lowerSocketSerials[k]);
    }
  }
  allItems.erase(serial);
}

bool TItemManager::DeleteFirstFromBag(uint32_t itemId) {
  // The map runs by serial, so the first match is the one with the lowest serial.
  for (const auto& [serial, item] : bag) {
    if (item->itemId != itemId) continue;
    const uint32_t found = serial;
    DeleteItemBySerial(found);
    // The deletion erased the entry this loop stands on, so it must not go on.
    return true;
  }
  return false;
}
