#include "Item/TItemManager.h"

#include "Common/vornException.h"
#include "Common/TCheckedReader.h"
#include "Global/PartialNotice.h"
#include "Global/SaveStream.h"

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

TItemManager::TItemManager() { LogPartialOnce("TItemManager", "equipment slots only, filled by hand; the save block is the empty inventory's"); }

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

bool TItemManager::HasItemInBag(uint32_t itemId) const {
  LogPartialOnce("TItemManager::HasItemInBag", "the bag holds only what was put in by hand");
  for (const VTL::smart_ptr<TItem>& item : bag) {
    if (item->itemId == itemId) return true;
  }
  return false;
}

void TItemManager::PutInBag(const VTL::smart_ptr<TItem>& item) {
  if (item) bag.push_back(item);
}

TItemManager* GetItemManager() {
  if (!itemManager) itemManager = VTL::smart_ptr<TItemManager>(new TItemManager);
  return itemManager.operator->();
}

void ReleaseItemManager() { itemManager.reset(); }
