// The request table "Quest.tbl", rows always scrambled values under a plain
// or scrambled header. A row: u32 request id; text name; u32 level; text
// board condition; text class condition; text clear condition; text reward;
// five item rewards, each u32 item id (0 none) and u16 chance in percent;
// u32 money; four texts, the lines of the request's detail.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"
#include "formats/tbl_writer.h"

namespace vorn_tools {

struct QuestRewardItem {
  uint32_t itemId = 0;
  uint16_t chance = 0;
};

struct QuestTableRow {
  uint32_t id = 0;
  std::string name;  // Shift_JIS, like every text below
  uint32_t level = 0;
  std::string boardCondition, classCondition, clearCondition, reward;
  std::array<QuestRewardItem, 5> items{};
  uint32_t money = 0;
  std::array<std::string, 4> description;
};

TblWriter MakeQuestTableWriter(bool scrambledHeader = true);
void AppendQuestRow(TblWriter& table, const QuestTableRow& row);
Bytes MakeQuestTable(const std::vector<QuestTableRow>& rows, bool scrambledHeader = true);

}  // namespace vorn_tools
