/*
 * Builds the pop-point table by declaring a column list once and then feeding rows through a
 * chained writer. The two must agree: values are put in column order with the widths declared, so
 * a column added, moved or resized in one place needs the same change in the other.
 */
#include "formats/pop_point_table_writer.h"

namespace vorn_tools {

TblWriter MakePopPointTableWriter(bool scrambledHeader) {
  return TblWriter({{"ID", kTblU32},
                    {"MaxEntries", kTblU16},
                    {"RefillInterval", kTblU16},
                    {"RefillAttempts", kTblU16},
                    {"BlockMin", kTblU16},
                    {"BlockMax", kTblU16},
                    {"WaitMin", kTblU32},
                    {"WaitMax", kTblU32},
                    {"Monster1", kTblU32},
                    {"Monster2", kTblU32},
                    {"Monster3", kTblU32},
                    {"Monster4", kTblU32},
                    {"Special", kTblU32},
                    {"LevelMin", kTblU16},
                    {"LevelMax", kTblU16},
                    {"RefillEvent", kTblU8},
                    {"EmptyChance", kTblF32}},
                   scrambledHeader);
}

void AppendPopPointRow(TblWriter& t, const PopPointTableRow& r) {
  t.U32(r.tableId).U16(r.maxEntries).U16(r.refillInterval).U16(r.refillAttempts).U16(r.blockMin).U16(r.blockMax);
  t.U32(r.waitMin).U32(r.waitMax);
  // The array fills Monster1 to Monster4 in order; unused slots are written as zeros too, which
  // keeps the row width fixed.
  for (uint32_t id : r.monsterIds) t.U32(id);
  t.U32(r.special).U16(r.levelMin).U16(r.levelMax).U8(r.refillEvent).F32(r.emptyChance).EndRow();
}

Bytes MakePopPointTable(const std::vector<PopPointTableRow>& rows, bool scrambledHeader) {
  TblWriter table = MakePopPointTableWriter(scrambledHeader);
  for (const PopPointTableRow& row : rows) AppendPopPointRow(table, row);
  return table.Build();
}

}  // namespace vorn_tools
