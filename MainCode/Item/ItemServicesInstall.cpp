#include "Item/ItemServicesInstall.h"

#include "Global/ItemServices.h"
#include "Item/TItemManager.h"

namespace {

bool InBag(uint32_t itemId) { return GetItemManager()->HasItemInBag(itemId); }
bool InStorage(uint32_t itemId) { return GetItemManager()->HasItemInStorage(itemId); }

}  // namespace

void InstallItemServices() { ItemServices = {&InBag, &InStorage}; }
