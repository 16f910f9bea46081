#include "Item/TItemManager.h"

#include "Global/PartialNotice.h"

using namespace vornSDK;

namespace {

VTL::smart_ptr<TItemManager> itemManager;

uint64_t SlotKey(uint32_t kind, uint32_t part) { return (static_cast<uint64_t>(kind) << 32) | part; }

}  // namespace

TItemManager::TItemManager() { LogPartialOnce("TItemManager", "equipment slots only, filled by hand"); }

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

TItemManager* GetItemManager() {
  if (!itemManager) itemManager = VTL::smart_ptr<TItemManager>(new TItemManager);
  return itemManager.operator->();
}

void ReleaseItemManager() { itemManager.reset(); }
