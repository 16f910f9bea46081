// An item as another chapter's save holds it, not yet an item of this game:
// the saved values only, its socket items as keys of other images of the same
// map. Names and texts come from this chapter's record when an item is made
// from it.
#pragma once

#include <cstdint>
#include <map>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"

class TItemImage {
 public:
  // Reads one item save block; the images of its socket items are read from
  // the same stream through the item manager (filed in the current image map)
  // and their keys kept in place of the serials.
  explicit TItemImage(vornSDK::Common::IByteStream& stream);
  virtual ~TItemImage() = default;

  uint32_t key = 0;
  uint32_t itemId = 0;
  uint32_t maxDurability = 0;
  uint32_t durability = 0;
  int16_t params[18] = {};
  int16_t baseValue = 0;
  uint8_t sockets[5] = {};
  uint8_t lowerSockets[5] = {};
  uint32_t socketKeys[5] = {};
  uint32_t lowerSocketKeys[5] = {};
};

// Images by their key.
using TItemImageMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TItemImage>>;

// Sorts the images by the kind of their item's record: ordinary items,
// weapons, rings, armour, reinforcement items, socket items, key items (each
// emptied first). Skills and magic go nowhere.
void SortItemImagesByKind(const TItemImageMap& source, TItemImageMap& plain, TItemImageMap& weapons,
                          TItemImageMap& rings, TItemImageMap& armour, TItemImageMap& buildup, TItemImageMap& holes,
                          TItemImageMap& important);
