/*
 * Writes two enemy AI tables, each split into a function that declares the columns, one that
 * appends a row and one that does both for a whole list. The split lets a caller add rows singly
 * to a writer before calling Build.
 */
#include "formats/enemy_ai_table_writer.h"

namespace vorn_tools {

TblWriter MakeEnemyAiWriter() {
  return TblWriter({{"AiId", kTblU32},
                    {"SubKey", kTblU32},
                    {"Weight", kTblU32},
                    {"Action", kTblText},
                    {"Min", kTblU16},
                    {"Max", kTblU16}});
}

// The calls follow the column order of MakeEnemyAiWriter, so the table passed in should come from
// there; EndRow closes the row.
void AppendEnemyAiRow(TblWriter& table, const EnemyAiTableRow& row) {
  table.U32(row.aiId).U32(row.subKey).U32(row.weight).Text(row.action).U16(row.min).U16(row.max).EndRow();
}

Bytes MakeEnemyAiTable(const std::vector<EnemyAiTableRow>& rows) {
  TblWriter table = MakeEnemyAiWriter();
  for (const EnemyAiTableRow& row : rows) AppendEnemyAiRow(table, row);
  return table.Build();
}

TblWriter MakeEnemyAttackAiWriter() {
  return TblWriter({{"AttackAiId", kTblU32},
                    {"Band", kTblU32},
                    {"Angle", kTblF32},
                    {"Chance", kTblF32},
                    {"Motion", kTblU32},
                    {"Turn", kTblU8}});
}

// Pairs with MakeEnemyAttackAiWriter in the same way: a column added there needs its value at the
// same place here.
void AppendEnemyAttackAiRow(TblWriter& table, const EnemyAttackAiTableRow& row) {
  table.U32(row.attackAiId).U32(row.band).F32(row.angle).F32(row.chance).U32(row.motion).U8(row.turn).EndRow();
}

Bytes MakeEnemyAttackAiTable(const std::vector<EnemyAttackAiTableRow>& rows) {
  TblWriter table = MakeEnemyAttackAiWriter();
  for (const EnemyAttackAiTableRow& row : rows) AppendEnemyAttackAiRow(table, row);
  return table.Build();
}

}  // namespace vorn_tools
