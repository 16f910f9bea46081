// The field tables: "Field.tbl" (one row per map, 36 columns), "Treasure.tbl",
// "TreasureBox.tbl", "ExtraField.tbl" and "ExtraBoss.tbl", as data tables of
// scrambled values (header as the table writer makes it). Weights are given
// as they are meant (the reader forms the running sums); floats are stored as
// the four bytes of a u32 value. The Make...Table functions give the whole
// file; the Append...Row functions add one row to a writer of the table's
// columns, for tests that damage a table after some rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"
#include "formats/tbl_writer.h"

namespace vorn_tools {

struct FieldTableRow {
  std::string mapFile;
  uint8_t kind = 0;  // 0: a map the dungeon loop may load
  std::string areaName;
  std::string music;
  std::string texturePack;
  uint16_t floor = 0;  // 1000: the current floor
  uint16_t fewestTreasures = 0;
  uint16_t mostTreasures = 0;
  std::array<float, 3> chances{};
  std::array<float, 6> weightsA{};
  std::array<float, 6> weightsB{};
  std::array<float, 3> weightsC{};
  uint16_t floorRange = 0;  // 1000: the current floor plus 3
  uint8_t area = 0;
  uint8_t keepState = 0;
  std::string column30;
  uint8_t mapPage = 0xFF;  // 0xFF: no map screen
  uint8_t mapValue32 = 0;
  uint8_t mapValue33 = 0;
  uint8_t mapEntryFlag = 0;
  uint32_t mapValue35 = 0;
  uint32_t mapValue36 = 0;
};

struct TreasureTableRow {
  uint16_t kind = 0;
  uint32_t itemId = 0;
  uint16_t lowestLevel = 0;
  uint16_t highestLevel = 0;
  uint8_t extraClassFlag = 0;
  uint8_t rareFlag = 0;
  uint8_t specialFlag = 0;
  uint8_t barrelFlag = 0;
  uint16_t weight = 0;
};

struct TreasureBoxTableRow {
  uint32_t boxId = 0;
  uint32_t itemId = 0;
  uint8_t look = 0;
};

// Texts of ":"-separated values: "monster:level:chance" twice, then
// "monster:level:weight" for each choice.
struct ExtraFieldTableRow {
  uint32_t floor = 0;
  std::string firstSpecial;
  std::string secondSpecial;
  std::string choices;
};

// Five texts of "first:second:weight" choices.
struct ExtraBossTableRow {
  uint32_t key = 0;
  std::array<std::string, 5> groups;
};

TblWriter MakeFieldTableWriter();
void AppendFieldRow(TblWriter& table, const FieldTableRow& row);
Bytes MakeFieldTable(const std::vector<FieldTableRow>& rows);

TblWriter MakeTreasureTableWriter();
void AppendTreasureRow(TblWriter& table, const TreasureTableRow& row);
Bytes MakeTreasureTable(const std::vector<TreasureTableRow>& rows);

TblWriter MakeTreasureBoxTableWriter();
void AppendTreasureBoxRow(TblWriter& table, const TreasureBoxTableRow& row);
Bytes MakeTreasureBoxTable(const std::vector<TreasureBoxTableRow>& rows);

TblWriter MakeExtraFieldTableWriter();
void AppendExtraFieldRow(TblWriter& table, const ExtraFieldTableRow& row);
Bytes MakeExtraFieldTable(const std::vector<ExtraFieldTableRow>& rows);

TblWriter MakeExtraBossTableWriter();
void AppendExtraBossRow(TblWriter& table, const ExtraBossTableRow& row);
Bytes MakeExtraBossTable(const std::vector<ExtraBossTableRow>& rows);

// The field manager's block of the save file: u32 box count, then u32 box id
// and u8 placed flag per box; u32 companion count, then a 29-byte record per
// companion (u32 monster id, u32 level, u32 hit points, u8 hire byte, u16
// contract count, u8 level-follows-hero flag, i32 level offset, u32 hire flag
// id, u8 area byte, u32 tenth value). Another chapter's block has 24-byte
// companion records: the same without the area byte and the tenth value.
struct FieldSaveBox {
  uint32_t boxId = 0;
  uint8_t placed = 0;
};

struct FieldSaveCompanion {
  uint32_t monsterId = 0;
  uint32_t level = 0;
  uint32_t hitPoints = 0;
  uint8_t hireByte = 0;
  uint16_t contractCount = 0;
  uint8_t levelFollowsHero = 0;
  int32_t levelOffset = 0;
  uint32_t hireFlagId = 0;
  uint8_t area = 0;
  uint32_t tenthValue = 0;
};

struct FieldSaveBlock {
  std::vector<FieldSaveBox> boxes;
  std::vector<FieldSaveCompanion> companions;
};

Bytes WriteFieldSaveBlock(const FieldSaveBlock& block);
Bytes WriteImportFieldSaveBlock(const FieldSaveBlock& block);

}  // namespace vorn_tools
