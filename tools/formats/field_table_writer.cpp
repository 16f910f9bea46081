/*
 * Builds the five field tables and the field block of a save. Each table has one function that
 * declares its columns, one that adds a row and one that gives the whole file. Row values carry no
 * names, so the calls in an Append function must follow the column list in both order and type.
 * The two save blocks share one routine, and a flag tells it whether to write the last two
 * companion fields.
 */
#include "formats/field_table_writer.h"

namespace vorn_tools {
namespace {

// The writer comes in by value, so each call fills a table of its own. With no rows, Build runs on
// the columns alone.
template <class Row, class Append>
Bytes MakeTable(TblWriter table, const std::vector<Row>& rows, Append append) {
  for (const Row& row : rows) append(table, row);
  return table.Build();
}

// Fields go out one by one without padding: 4 + 4 + 4 + 1 + 2 + 1 + 4 + 4 makes 24 bytes, and the
// last two add 1 + 4 for 29.
void PutCompanion(Bytes& out, const FieldSaveCompanion& c, bool withChapterFields) {
  PutU32(out, c.monsterId);
  PutU32(out, c.level);
  PutU32(out, c.hitPoints);
  PutU8(out, c.hireByte);
  PutU16(out, c.contractCount);
  PutU8(out, c.levelFollowsHero);
  // The cast keeps the bit pattern: an offset of -1 is stored as 0xFFFFFFFF and reads back as -1
  // through an i32.
  PutU32(out, static_cast<uint32_t>(c.levelOffset));
  PutU32(out, c.hireFlagId);
  if (!withChapterFields) return;
  PutU8(out, c.area);
  PutU32(out, c.tenthValue);
}

// One box and one companion take 4 + 5 + 4 + 29 = 42 bytes with the chapter fields and 37 without.
// Empty lists still write their zero counts, 8 bytes in all.
Bytes WriteBlock(const FieldSaveBlock& block, bool withChapterFields) {
  Bytes out;
  PutU32(out, static_cast<uint32_t>(block.boxes.size()));
  for (const FieldSaveBox& box : block.boxes) {
    PutU32(out, box.boxId);
    PutU8(out, box.placed);
  }
  PutU32(out, static_cast<uint32_t>(block.companions.size()));
  for (const FieldSaveCompanion& c : block.companions) PutCompanion(out, c, withChapterFields);
  return out;
}

}  // namespace

// Eight leading columns, 3 chances, 6 + 6 + 3 weights and 10 closing columns make the 36.
TblWriter MakeFieldTableWriter() {
  std::vector<TblColumn> columns = {{"MapFile", kTblText},     {"Kind", kTblU8},         {"AreaName", kTblText},
                                    {"Music", kTblText},       {"TexturePack", kTblText}, {"Floor", kTblU16},
                                    {"TreasureMin", kTblU16},  {"TreasureMax", kTblU16}};
  for (int i = 1; i <= 3; ++i) columns.push_back({"Chance" + std::to_string(i), kTblF32});
  // All of WeightA comes before WeightB, the order in which AppendFieldRow puts the two arrays.
  for (const char* group : {"WeightA", "WeightB"}) {
    for (int i = 1; i <= 6; ++i) columns.push_back({group + std::to_string(i), kTblF32});
  }
  for (int i = 1; i <= 3; ++i) columns.push_back({"WeightC" + std::to_string(i), kTblF32});
  for (TblColumn c : std::vector<TblColumn>{{"FloorRange", kTblU16}, {"Area", kTblU8}, {"KeepState", kTblU8},
                                            {"Note", kTblText},       {"MapPage", kTblU8}, {"MapValue1", kTblU8},
                                            {"MapValue2", kTblU8},   {"MapEntry", kTblU8}, {"MapValue3", kTblU32},
                                            {"MapValue4", kTblU32}}) {
    columns.push_back(c);
  }
  return TblWriter(columns);
}

void AppendFieldRow(TblWriter& t, const FieldTableRow& r) {
  t.Text(r.mapFile).U8(r.kind).Text(r.areaName).Text(r.music).Text(r.texturePack);
  t.U16(r.floor).U16(r.fewestTreasures).U16(r.mostTreasures);
  // The array sizes 3, 6, 6 and 3 must equal the column loops' counts, or every later value of the
  // row lands in the wrong column.
  for (float f : r.chances) t.F32(f);
  for (float f : r.weightsA) t.F32(f);
  for (float f : r.weightsB) t.F32(f);
  for (float f : r.weightsC) t.F32(f);
  // Numbers in the field names count columns from 1: floorRange is the 27th, so column30 fills
  // "Note" and mapValue36 the last column.
  t.U16(r.floorRange).U8(r.area).U8(r.keepState).Text(r.column30);
  t.U8(r.mapPage).U8(r.mapValue32).U8(r.mapValue33).U8(r.mapEntryFlag).U32(r.mapValue35).U32(r.mapValue36);
  t.EndRow();
}

Bytes MakeFieldTable(const std::vector<FieldTableRow>& rows) {
  return MakeTable(MakeFieldTableWriter(), rows, AppendFieldRow);
}

TblWriter MakeTreasureTableWriter() {
  return TblWriter({{"Kind", kTblU16},
                    {"ItemId", kTblU32},
                    {"LevelMin", kTblU16},
                    {"LevelMax", kTblU16},
                    {"ExtraClass", kTblU8},
                    {"Rare", kTblU8},
                    {"Special", kTblU8},
                    {"Barrel", kTblU8},
                    {"Weight", kTblU16}});
}

void AppendTreasureRow(TblWriter& t, const TreasureTableRow& r) {
  t.U16(r.kind).U32(r.itemId).U16(r.lowestLevel).U16(r.highestLevel);
  t.U8(r.extraClassFlag).U8(r.rareFlag).U8(r.specialFlag).U8(r.barrelFlag).U16(r.weight).EndRow();
}

Bytes MakeTreasureTable(const std::vector<TreasureTableRow>& rows) {
  return MakeTable(MakeTreasureTableWriter(), rows, AppendTreasureRow);
}

TblWriter MakeTreasureBoxTableWriter() {
  return TblWriter({{"BoxId", kTblU32}, {"ItemId", kTblU32}, {"Look", kTblU8}});
}

void AppendTreasureBoxRow(TblWriter& t, const TreasureBoxTableRow& r) {
  t.U32(r.boxId).U32(r.itemId).U8(r.look).EndRow();
}

Bytes MakeTreasureBoxTable(const std::vector<TreasureBoxTableRow>& rows) {
  return MakeTable(MakeTreasureBoxTableWriter(), rows, AppendTreasureBoxRow);
}

TblWriter MakeExtraFieldTableWriter() {
  return TblWriter({{"Floor", kTblU32}, {"Special1", kTblText}, {"Special2", kTblText}, {"Choices", kTblText}});
}

// The texts go in as given, with no check of their ":" parts, so a malformed choice can be written
// too.
void AppendExtraFieldRow(TblWriter& t, const ExtraFieldTableRow& r) {
  t.U32(r.floor).Text(r.firstSpecial).Text(r.secondSpecial).Text(r.choices).EndRow();
}

Bytes MakeExtraFieldTable(const std::vector<ExtraFieldTableRow>& rows) {
  return MakeTable(MakeExtraFieldTableWriter(), rows, AppendExtraFieldRow);
}

// The five Group columns match the five elements of ExtraBossTableRow::groups.
TblWriter MakeExtraBossTableWriter() {
  std::vector<TblColumn> columns = {{"Key", kTblU32}};
  for (int i = 1; i <= 5; ++i) columns.push_back({"Group" + std::to_string(i), kTblText});
  return TblWriter(columns);
}

void AppendExtraBossRow(TblWriter& t, const ExtraBossTableRow& r) {
  t.U32(r.key);
  for (const std::string& group : r.groups) t.Text(group);
  t.EndRow();
}

Bytes MakeExtraBossTable(const std::vector<ExtraBossTableRow>& rows) {
  return MakeTable(MakeExtraBossTableWriter(), rows, AppendExtraBossRow);
}

Bytes WriteFieldSaveBlock(const FieldSaveBlock& block) { return WriteBlock(block, true); }

// Leaves out area and tenthValue even when the block has them set.
Bytes WriteImportFieldSaveBlock(const FieldSaveBlock& block) { return WriteBlock(block, false); }

}  // namespace vorn_tools
