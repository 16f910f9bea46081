/*
 * Builds the three shop tables through TblWriter. For each table one function fixes the columns,
 * one appends a single row, and one joins the two over a list of rows and returns the finished
 * bytes. The column list only feeds the header, so each append function has to write its values in
 * the same order and widths as the columns declared here.
 */
#include "formats/shop_table_writer.h"

namespace vorn_tools {

TblWriter MakeShopTableWriter(bool scrambledHeader) {
  return TblWriter({{"ID", kTblU32},
                    {"Name", kTblText},
                    {"Wepon", kTblU8},
                    {"Ring", kTblU8},
                    {"Guard", kTblU8},
                    {"Item", kTblU8},
                    {"Buildup", kTblU8}},
                   scrambledHeader);
}

TblWriter MakeShopExpTableWriter(bool scrambledHeader) {
  return TblWriter({{"Level", kTblU8}, {"Exp", kTblU32}}, scrambledHeader);
}

TblWriter MakeShopGuardTableWriter(bool scrambledHeader) {
  return TblWriter({{"ID", kTblU32}, {"Level", kTblU8}}, scrambledHeader);
}

void AppendShopRow(TblWriter& table, const ShopTableRow& row) {
  table.U32(row.id).Text(row.name);
  // The array order is the column order: categories[0] lands under Wepon and categories[4] under
  // Buildup. The values are written as given, not reduced to 0 or 1.
  for (uint8_t flag : row.categories) table.U8(flag);
  table.EndRow();
}

void AppendShopExpRow(TblWriter& table, const ShopExpTableRow& row) {
  table.U8(row.level).U32(row.increment).EndRow();
}

void AppendShopGuardRow(TblWriter& table, const ShopGuardTableRow& row) {
  table.U32(row.itemId).U8(row.level).EndRow();
}

Bytes MakeShopTable(const std::vector<ShopTableRow>& rows, bool scrambledHeader) {
  TblWriter table = MakeShopTableWriter(scrambledHeader);
  // An empty list still gives a valid header with row count 0.
  for (const ShopTableRow& row : rows) AppendShopRow(table, row);
  return table.Build();
}

Bytes MakeShopExpTable(const std::vector<ShopExpTableRow>& rows, bool scrambledHeader) {
  TblWriter table = MakeShopExpTableWriter(scrambledHeader);
  for (const ShopExpTableRow& row : rows) AppendShopExpRow(table, row);
  return table.Build();
}

Bytes MakeShopGuardTable(const std::vector<ShopGuardTableRow>& rows, bool scrambledHeader) {
  TblWriter table = MakeShopGuardTableWriter(scrambledHeader);
  for (const ShopGuardTableRow& row : rows) AppendShopGuardRow(table, row);
  return table.Build();
}

}  // namespace vorn_tools
