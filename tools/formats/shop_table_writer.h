// The shops' three data tables, rows always scrambled values under a plain or
// scrambled header:
//   "ShopTable.tbl"       u32 shop id; text name; u8 flags of the five buying
//                         categories (weapons, rings, armour, items,
//                         reinforcement items), nonzero = sold
//   "ShopExpTable.tbl"    u8 shop level; u32 experience increment (the level
//                         rises at the sum of its own and all earlier rows')
//   "ShopGuardTable.tbl"  u32 item id; u8 the smallest level it is stocked at
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"
#include "formats/tbl_writer.h"

namespace vorn_tools {

struct ShopTableRow {
  uint32_t id = 0;
  std::string name;  // Shift_JIS
  std::array<uint8_t, 5> categories{};
};

struct ShopExpTableRow {
  uint8_t level = 0;
  uint32_t increment = 0;
};

struct ShopGuardTableRow {
  uint32_t itemId = 0;
  uint8_t level = 0;
};

TblWriter MakeShopTableWriter(bool scrambledHeader = true);
TblWriter MakeShopExpTableWriter(bool scrambledHeader = true);
TblWriter MakeShopGuardTableWriter(bool scrambledHeader = true);
void AppendShopRow(TblWriter& table, const ShopTableRow& row);
void AppendShopExpRow(TblWriter& table, const ShopExpTableRow& row);
void AppendShopGuardRow(TblWriter& table, const ShopGuardTableRow& row);

Bytes MakeShopTable(const std::vector<ShopTableRow>& rows, bool scrambledHeader = true);
Bytes MakeShopExpTable(const std::vector<ShopExpTableRow>& rows, bool scrambledHeader = true);
Bytes MakeShopGuardTable(const std::vector<ShopGuardTableRow>& rows, bool scrambledHeader = true);

}  // namespace vorn_tools
