// The owner of every item: for now the equipped items by kind, which the
// equipment sets.
#pragma once

#include <cstdint>
#include <map>

#include "Item/TItem.h"
#include "VTL/smart_ptr.h"

class TItemManager {
 public:
  TItemManager();
  virtual ~TItemManager() = default;

  // The item equipped in the slot of the kind (8 weapon, 16 ring) and part
  // index; empty when nothing is equipped.
  vornSDK::VTL::smart_ptr<TItem> GetEquipped(uint32_t kind, uint32_t part) const;
  // Puts the item into the slot of its kind; an empty holder takes it off.
  void SetEquipped(uint32_t kind, uint32_t part, vornSDK::VTL::smart_ptr<TItem> item);

 private:
  std::map<uint64_t, vornSDK::VTL::smart_ptr<TItem>> equipped;
};

// The singleton, made on first use.
TItemManager* GetItemManager();
void ReleaseItemManager();
