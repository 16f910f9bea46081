#include "Item/TItemManager.h"

#include "Common/TCheckedReader.h"
#include "Common/vornException.h"
#include "Global/PartialNotice.h"
#include "Global/SaveStream.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

VTL::smart_ptr<TItemManager> itemManager;

uint64_t SlotKey(uint32_t kind, uint32_t part) { return (static_cast<uint64_t>(kind) << 32) | part; }

constexpr int EquipmentSlots = 5;  // weapon, ring, armour of body, hands and legs
constexpr int ItemLists = 3;       // bag, storage, learned

[[noreturn]] void RaiseItemsNotReadable() {
  VORN_THROW(Common::CException, "TItemManager::Load: the save holds items, which cannot be read yet");
}

}  // namespace

TItemManager::TItemManager() {
  LogPartialOnce("TItemManager",
                 "items, bag and equipment slots filled by hand; no storage, no learned list; the save block is the "
                 "empty inventory's");
}

VTL::smart_ptr<TItem> TItemManager::GetEquipped(uint32_t kind, uint32_t part) const {
  const auto found = equipped.find(SlotKey(kind, part));
  return found == equipped.end() ? VTL::smart_ptr<TItem>() : found->second;
}

void TItemManager::SetEquipped(uint32_t kind, uint32_t part, VTL::smart_ptr<TItem> item) {
  if (item) {
    equipped[SlotKey(kind, part)] = std::move(item);
  } else {
    equipped.erase(SlotKey(kind, part));
  }
}

void TItemManager::Save(Common::IByteStream& stream) const {
  for (int slot = 0; slot < EquipmentSlots; ++slot) WRITE_SAVE_VALUE(uint8_t, stream, 0);
  for (int list = 0; list < ItemLists; ++list) WRITE_SAVE_VALUE(uint32_t, stream, 0);
}

void TItemManager::Load(Common::IByteStream& stream) {
  TCheckedReader in(stream, "save file item block");
  for (int slot = 0; slot < EquipmentSlots; ++slot) {
    if (in.U8("equipment present") != 0) RaiseItemsNotReadable();
  }
  for (int list = 0; list < ItemLists; ++list) {
    if (in.U32("item count") != 0) RaiseItemsNotReadable();
  }
}

void TItemManager::ReadSaveImages(Common::IByteStream& stream, TItemImageMap& all, TItemImageMap& top) const {
  all.clear();
  top.clear();
  LogPartialOnce("TItemManager::ReadSaveImages", "items cannot be read yet: only a block without items is taken");
  TCheckedReader in(stream, "imported save file item block");
  for (int slot = 0; slot < EquipmentSlots; ++slot) {
    if (in.U8("equipment present") != 0) RaiseItemsNotReadable();
  }
  for (int list = 0; list < ItemLists; ++list) {
    if (in.U32("item count") != 0) RaiseItemsNotReadable();
  }
}

void TItemManager::Reset() {
  ReleaseItemManager();
  GetItemManager();
}

VTL::smart_ptr<TItem> TItemManager::GetItem(uint32_t serial) const {
  const auto found = bySerial.find(serial);
  return found == bySerial.end() ? VTL::smart_ptr<TItem>() : found->second;
}

void TItemManager::FileItem(const VTL::smart_ptr<TItem>& item) {
  if (item) bySerial[item->serial] = item;
}

void TItemManager::AddToBag(const VTL::smart_ptr<TItem>& item) {
  FileItem(item);
  PutInBag(item);
}

bool TItemManager::HasItemInBag(uint32_t itemId) const {
  LogPartialOnce("TItemManager::HasItemInBag", "the bag holds only what was put in by hand");
  for (const auto& [serial, item] : bag) {
    if (item->itemId == itemId) return true;
  }
  return false;
}

bool TItemManager::IsEquipped(const TItem& item) const {
  for (const auto& [slot, held] : equipped) {
    if (held.get() == &item) return true;
  }
  return false;
}

void TItemManager::PutInBag(const VTL::smart_ptr<TItem>& item) {
  if (item) bag[item->serial] = item;
}

bool TItemManager::Equip(const VTL::smart_ptr<TItem>& item) {
  const TItem& wanted = *item;
  if ((wanted.kind & TItem::KindEquipment) == 0) return false;
  TClassRecord& currentClass = GetStatusManager()->GetHeroStatus()->GetCurrentClass();
  if ((wanted.classMask & currentClass.classBit) == 0 || wanted.requiredLevel > currentClass.level) return false;
  LogPartialOnce("TItemManager::Equip", "the hero's model does not follow the equipment yet");
  const uint32_t part = wanted.kind == TItem::KindArmour ? wanted.armourPart : 0;
  equipped[SlotKey(wanted.kind, part)] = item;
  return true;
}

void TItemManager::ListItems(ItemList& out, uint32_t kindMask, uint32_t where, uint32_t start, uint32_t count) const {
  LogPartialOnce("TItemManager::ListItems", "the bag only: storage and the learned list are empty");
  ItemList sorted;
  if (where != ListStorage && (kindMask & (TItem::KindSkill | TItem::KindMagic)) == 0) {
    for (const auto& [serial, item] : bag) {
      if ((item->kind & kindMask) == 0) continue;
      const bool first = where != ListBagById && IsEquipped(*item);
      sorted.emplace(first ? item->armourPart : item->itemId, item);
    }
  }
  out.clear();
  uint32_t position = 0;
  for (const auto& entry : sorted) {
    if (position++ < start) continue;
    out.insert(out.end(), entry);
    if (count != 0 && out.size() >= count) break;
  }
}

void TItemManager::DeleteItemBySerial(uint32_t serial) {
  bag.erase(serial);
  const auto found = bySerial.find(serial);
  if (found == bySerial.end()) return;
  const VTL::smart_ptr<TItem> item = found->second;
  if ((item->kind & TItem::KindEquipment) != 0) {
    for (int k = 0; k < 5; ++k) {
      if (item->sockets[k] != 0 && item->socketSerials[k] != 0) bySerial.erase(item->socketSerials[k]);
    }
  }
  bySerial.erase(serial);
}

VTL::smart_ptr<TItem> TItemManager::CreateItem(uint32_t itemId) {
  LogPartialOnce("TItemManager::CreateItem", "no item tables yet: a new item carries only its id");
  VTL::smart_ptr<TItem> item(new TItem);
  item->itemId = itemId;
  item->serial = bySerial.empty() ? 1 : bySerial.rbegin()->first + 1;
  FileItem(item);
  return item;
}

bool TItemManager::HasRoom(uint32_t kind) const {
  const auto limit = pocketLimits.find(kind);
  if (limit == pocketLimits.end()) return true;
  uint32_t held = 0;
  for (const auto& [serial, item] : bag) held += item->kind == kind ? 1 : 0;
  return held < limit->second;
}

void TItemManager::DeleteItem(const VTL::smart_ptr<TItem>& item) {
  if (item) DeleteItemBySerial(item->serial);
}

TItemManager* GetItemManager() {
  if (!itemManager) itemManager = VTL::smart_ptr<TItemManager>(new TItemManager);
  return itemManager.operator->();
}

void ReleaseItemManager() { itemManager.reset(); }

bool TItemManager::HasItemInStorage(uint32_t) const {
  LogPartialOnce("TItemManager::HasItemInStorage", "there is no storage yet: nothing is held");
  return false;
}

bool TItemManager::LearnForLevel(std::list<std::string>& lines, uint32_t, uint16_t) {
  LogPartialOnce("TItemManager::LearnForLevel", "no learn lists yet: a level-up teaches nothing");
  return !lines.empty();
}
