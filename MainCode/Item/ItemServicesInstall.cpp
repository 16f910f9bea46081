#include "Item/ItemServicesInstall.h"

#include "Global/ItemServices.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"

namespace {

bool InBag(uint32_t itemId) { return GetItemManager()->HasItemInBag(itemId); }
bool InStorage(uint32_t itemId) { return GetItemManager()->HasItemInStorage(itemId); }
bool RingWornOut() {
  const vornSDK::VTL::smart_ptr<TItem> ring = GetItemManager()->GetEquipped(TItem::KindRing, 0);
  return ring && ring->GetDurability() == 0;
}

}  // namespace

void InstallItemServices() { ItemServices = {&InBag, &InStorage, &RingWornOut}; }
