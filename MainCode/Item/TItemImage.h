// An item as another chapter's save holds it, not yet an item of this game.
// Items cannot be read from a save yet, so no image is ever made: the readers
// refuse a block that holds one.
#pragma once

#include <cstdint>
#include <map>

#include "VTL/smart_ptr.h"

class TItemImage {
 public:
  virtual ~TItemImage() = default;
};

// Images by their key.
using TItemImageMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TItemImage>>;
