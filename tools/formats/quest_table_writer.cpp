/*
 * Builds the request table from a column list and rows written value by value. The row writer
 * follows the column order exactly, including the alternation of item id and chance, so both
 * change together.
 */
#include "formats/quest_table_writer.h"

namespace vorn_tools {

TblWriter MakeQuestTableWriter(bool scrambledHeader) {
  std::vector<TblColumn> columns = {{"ID", kTblU32},    {"Name", kTblText},  {"Level", kTblU32},
                                    {"Board", kTblText}, {"Class", kTblText}, {"Clear", kTblText},
                                    {"Reward", kTblText}};
  // The loop bounds must match the row's array sizes, five items and four description lines,
  // giving 7 + 10 + 1 + 4 = 22 columns. Item names count from 0, text names from 1.
  for (int i = 0; i < 5; ++i) {
    columns.push_back({"Item" + std::to_string(i), kTblU32});
    columns.push_back({"Chance" + std::to_string(i), kTblU16});
  }
  columns.push_back({"Money", kTblU32});
  for (int i = 1; i <= 4; ++i) columns.push_back({"Text" + std::to_string(i), kTblText});
  return TblWriter(columns, scrambledHeader);
}

void AppendQuestRow(TblWriter& table, const QuestTableRow& row) {
  table.U32(row.id).Text(row.name).U32(row.level);
  table.Text(row.boardCondition).Text(row.classCondition).Text(row.clearCondition).Text(row.reward);
  for (const QuestRewardItem& item : row.items) table.U32(item.itemId).U16(item.chance);
  table.U32(row.money);
  for (const std::string& line : row.description) table.Text(line);
  table.EndRow();
}

Bytes MakeQuestTable(const std::vector<QuestTableRow>& rows, bool scrambledHeader) {
  TblWriter table = MakeQuestTableWriter(scrambledHeader);
  for (const QuestTableRow& row : rows) AppendQuestRow(table, row);
  return table.Build();
}

}  // namespace vorn_tools
