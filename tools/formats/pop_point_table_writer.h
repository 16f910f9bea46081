// "PopPoint.tbl": one row of 51 bytes per pop-point rule, always scrambled
// values, under a header that is either plain or scrambled. Column by column:
// u32 table id; u16 maximum entries, refill interval, refill attempts, block
// minimum and block maximum; u32 wait minimum and wait maximum; four u32
// monster ids (0 for none); u32 special flag; u16 level minimum and maximum;
// u8 refill event (0 leaving the map, 1 leaving the dungeons, 2 a night); the
// empty chance as the four bytes of a float.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/byte_buffer.h"
#include "formats/tbl_writer.h"

namespace vorn_tools {

struct PopPointTableRow {
  uint32_t tableId = 0;
  uint16_t maxEntries = 1;
  uint16_t refillInterval = 0;
  uint16_t refillAttempts = 0;
  uint16_t blockMin = 0;
  uint16_t blockMax = 0;
  uint32_t waitMin = 1;
  uint32_t waitMax = 1;
  std::array<uint32_t, 4> monsterIds{};
  uint32_t special = 0;
  uint16_t levelMin = 1;
  uint16_t levelMax = 1;
  uint8_t refillEvent = 0;
  float emptyChance = 0;
};

TblWriter MakePopPointTableWriter(bool scrambledHeader = true);
void AppendPopPointRow(TblWriter& table, const PopPointTableRow& row);
Bytes MakePopPointTable(const std::vector<PopPointTableRow>& rows, bool scrambledHeader = true);

}  // namespace vorn_tools
