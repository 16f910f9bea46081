// The monsters' AI tables, as data tables of scrambled values:
// "EnemyAi.tbl" rows: u32 AI id, u32 sub-key, u32 weight, text action name,
// u16 min, u16 max; "EnemyAttackAi.tbl" rows: u32 attack AI id, u32 band,
// f32 angle (degrees either side of the facing), f32 chance (tenths), u32
// motion, u8 turn. Writers hand the TblWriter back so tests can damage a
// table after some rows.
//
//   Bytes ai = MakeEnemyAiTable({{101, 0, 30, "ENEMY_TURN", 1, 2}});
//   Bytes attack = MakeEnemyAttackAiTable({{101, 1, 30.0f, 10.0f, 2, 1}});
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"
#include "formats/tbl_writer.h"

namespace vorn_tools {

struct EnemyAiTableRow {
  uint32_t aiId = 0;
  uint32_t subKey = 0;
  uint32_t weight = 0;
  std::string action;
  uint16_t min = 0;
  uint16_t max = 0;
};

struct EnemyAttackAiTableRow {
  uint32_t attackAiId = 0;
  uint32_t band = 0;
  float angle = 0.0f;
  float chance = 0.0f;
  uint32_t motion = 0;
  uint8_t turn = 0;
};

TblWriter MakeEnemyAiWriter();
void AppendEnemyAiRow(TblWriter& table, const EnemyAiTableRow& row);
Bytes MakeEnemyAiTable(const std::vector<EnemyAiTableRow>& rows);

TblWriter MakeEnemyAttackAiWriter();
void AppendEnemyAttackAiRow(TblWriter& table, const EnemyAttackAiTableRow& row);
Bytes MakeEnemyAttackAiTable(const std::vector<EnemyAttackAiTableRow>& rows);

}  // namespace vorn_tools
