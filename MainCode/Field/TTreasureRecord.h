// A "Treasure.tbl" row: one candidate item of the random treasure and of the
// barrels, with its category, level range, flags and draw weight.
#pragma once

#include <cstdint>

#include "Common/vornByteStream.h"

struct TTreasureRecord {
  bool ReadRow(vornSDK::Common::IByteStream& stream);

  std::uint16_t kind = 0;
  std::uint32_t itemId = 0;
  std::uint16_t lowestLevel = 0;
  std::uint16_t highestLevel = 0;
  std::uint8_t extraClassFlag = 0;  // a candidate only in the extra-dungeon class
  std::uint8_t rareFlag = 0;        // only in the random treasure's rare mode
  std::uint8_t specialFlag = 0;     // only in its special mode
  std::uint8_t barrelFlag = 0;      // a candidate of the barrels
  std::uint16_t weight = 0;
};
