// The order in which the item manager lists a place's items (ListItems): by
// key, the items of one key in the order their map holds them (by serial).
// Screens that collect their own pages into kept containers follow it here.
#pragma once

#include <cstdint>

#include "Item/TItemManager.h"

// The map listed for the mask and place: learned skills and magic for their
// kinds, else storage (ListStorage) or the bag.
const TItemManager::ItemMap& ListingSource(const TItemManager& items, uint32_t mask, uint8_t where);
// The item's key: a worn item's armour part (not with ListBagById), else its id.
uint32_t ListingKey(const TItemManager& items, const TItem& item, uint8_t where);
