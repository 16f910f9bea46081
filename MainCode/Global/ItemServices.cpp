#include "Global/ItemServices.h"

#include "Global/InstalledHook.h"

TItemServices ItemServices;

bool BagHoldsItem(uint32_t itemId) { return VORN_HOOK(ItemServices.inBag, "ItemInBag")(itemId); }
bool StorageHoldsItem(uint32_t itemId) { return VORN_HOOK(ItemServices.inStorage, "ItemInStorage")(itemId); }
bool HoldsItem(uint32_t itemId) { return BagHoldsItem(itemId) || StorageHoldsItem(itemId); }
bool IsRingWornOut() { return VORN_HOOK(ItemServices.ringWornOut, "RingWornOut")(); }
