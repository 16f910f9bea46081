// What the subsystems below the items ask of the item manager: whether the
// bag or the storage holds an item, and whether the worn ring is worn out. The item library installs the hooks at
// start-up (Item/ItemServicesInstall.h); a hook used before that raises
// CNullPointerException naming it.
#pragma once

#include <cstdint>

struct TItemServices {
  bool (*inBag)(uint32_t itemId) = nullptr;
  bool (*inStorage)(uint32_t itemId) = nullptr;
  bool (*ringWornOut)() = nullptr;
};
extern TItemServices ItemServices;

bool BagHoldsItem(uint32_t itemId);
bool StorageHoldsItem(uint32_t itemId);
// In the bag or in the storage.
bool HoldsItem(uint32_t itemId);
// A ring is equipped and its durability is 0.
bool IsRingWornOut();
