// The sound mapping tables over the common table header: "AniToSeMapingTable.tbl"
// (animation, motion, key value, sound id, distance flag) and
// "MtaToSeMapingTable.tbl" (effect key, se key, sound id, volume, last value).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

struct AniSeRow {
  // An empty name is stored with length 0, which ends the table for readers.
  std::string animation;
  uint16_t motion = 0;
  uint8_t keyValue = 0;
  uint32_t seId = 0;
  uint8_t flag = 0;
};

struct MtaSeRow {
  uint32_t effectKey = 0;
  uint8_t seKey = 0;
  uint32_t seId = 0;
  int32_t volume = 0;
  uint8_t lastValue = 0;
};

Bytes MakeAniSeTable(const std::vector<AniSeRow>& rows, bool scrambledHeader = true);
Bytes MakeMtaSeTable(const std::vector<MtaSeRow>& rows, bool scrambledHeader = true);

}  // namespace vorn_tools
