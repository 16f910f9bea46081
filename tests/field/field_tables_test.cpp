// The five field tables as the field manager reads them: columns, running
// sums, repeated keys, the texts of the extra dungeon's tables, damaged and
// missing tables, and the lookups by map name and by key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Global/SharedServices.h"
#include "field_fixture.h"
#include "support/exception_text.h"
#include "support/log_in_temp_dir.h"

namespace {

using namespace field_test;
using ::testing::HasSubstr;
using vorn_tools::FieldTableRow;

// The row goes through the binary table and back, so a value landing in the wrong column shows up
// as a mismatch. Most of the numbers differ from one another for that reason.
TEST_F(FieldTest, AFieldRowReadsEveryColumnWithRunningSums) {
  FieldTableRow row = FieldRow("dun01_01_00.bmap", "dungeon01");
  row.kind = 0;
  row.texturePack = "td_dark.ptx";
  row.floor = 7;
  row.fewestTreasures = 2;
  row.mostTreasures = 5;
  // Chances come back as stored, unlike the weights below: the second is still 2.5, where a
  // running sum would make it 12.5.
  row.chances = {10, 2.5f, 0};
  row.weightsA = {1, 2, 3, 4, 5, 6};
  row.weightsB = {0, 0, 1, 0, 0, 1};
  row.weightsC = {2, 2, 2};
  row.floorRange = 4;
  row.area = 3;
  row.keepState = 1;
  row.column30 = "note";
  row.mapPage = 2;
  row.mapValue32 = 32;
  row.mapValue33 = 33;
  row.mapEntryFlag = 1;
  row.mapValue35 = 35;
  row.mapValue36 = 36;
  tables.field = vorn_tools::MakeFieldTable({FieldRow("null.bmap"), row});
  TFieldManager& fields = Build();
  const TFieldRecord& r = fields.GetFieldRecords()->at("dun01_01_00.bmap");
  EXPECT_EQ(r.music, "dungeon01");
  EXPECT_EQ(r.areaName, "場所");
  EXPECT_EQ(r.texturePack, "td_dark.ptx");
  EXPECT_EQ(r.floor, 7);
  EXPECT_EQ(r.mostTreasures, 5);
  EXPECT_EQ(r.chances[1], 2.5f);
  // Each weight is replaced by the sum up to and including it: 1, 1+2=3, 3+3=6, and so on to
  // 15+6=21. The last entry is therefore the total, which is why the two checks after the loop
  // look only at the final element: 0+0+1+0+0+1=2 and 2+2+2=6.
  const float sumsA[] = {1, 3, 6, 10, 15, 21};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.weightsA[i], sumsA[i]) << i;
  EXPECT_EQ(r.weightsB[5], 2.0f);
  EXPECT_EQ(r.weightsC[2], 6.0f);
  EXPECT_EQ(r.floorRange, 4);
  EXPECT_EQ(r.area, 3);
  EXPECT_EQ(r.keepState, 1);
  EXPECT_EQ(r.column30, "note");
  EXPECT_EQ(r.mapPage, 2);
  EXPECT_EQ(r.mapValue33, 33);
  EXPECT_EQ(r.mapEntryFlag, 1);
  EXPECT_EQ(r.mapValue36, 36u);
  EXPECT_EQ(r.GetFloor(), 7u);
  // The limit is the row's floor plus its range, 7+4.
  EXPECT_EQ(r.GetFloorLimit(), 11u);
}

// A 1000 in the floor column reads as the current floor. A 1000 in the range column makes the
// limit the current floor plus 3, whatever the row's own floor: "ranged.bmap" stays at floor 9,
// yet at current floor 5 its limit is 8.
TEST_F(FieldTest, TheCurrentFloorStandsInForFloorAndRange1000) {
  FieldTableRow extra = FieldRow("extra.bmap");
  extra.floor = 1000;
  extra.floorRange = 1000;
  FieldTableRow onFloor = FieldRow("onfloor.bmap");
  onFloor.floor = 1000;
  onFloor.floorRange = 2;
  FieldTableRow ranged = FieldRow("ranged.bmap");
  ranged.floor = 9;
  ranged.floorRange = 1000;
  tables.field = vorn_tools::MakeFieldTable({FieldRow("null.bmap"), extra, onFloor, ranged});
  // The records ask the singleton for the floor.
  fileSystems = Archive();
  // The shared archives must be set before the singleton is reset and fetched, so that it loads
  // this test's tables.
  ResourceFileSystems = fileSystems;
  TFieldManager::Reset();
  TFieldManager& fields = *GetFieldManager();
  // The floor is changed after loading, so the same rows have to work out their answers at the
  // time of the call and not while the table is read.
  for (uint16_t floor : {0, 5, 12}) {
    fields.SetFloor(floor);
    const auto& records = *fields.GetFieldRecords();
    EXPECT_EQ(records.at("extra.bmap").GetFloor(), floor);
    EXPECT_EQ(records.at("extra.bmap").GetFloorLimit(), floor + 3u);
    EXPECT_EQ(records.at("onfloor.bmap").GetFloorLimit(), floor + 2u);
    EXPECT_EQ(records.at("ranged.bmap").GetFloor(), 9u);
    EXPECT_EQ(records.at("ranged.bmap").GetFloorLimit(), floor + 3u);
  }
  // The singleton would outlive the test and hand this test's rows and floor to whoever asks for
  // it next.
  ReleaseFieldManager();
}

TEST_F(FieldTest, LookupsByMapNameFallBackToNullBmap) {
  TFieldManager& fields = Build();
  // No row is current until a map has been set.
  EXPECT_EQ(fields.GetCurrentField(), nullptr);
  EXPECT_EQ(fields.SetCurrentMap("town.bmap")->mapFile, "town.bmap");
  EXPECT_EQ(fields.GetCurrentField()->mapFile, "town.bmap");
  EXPECT_EQ(*fields.GetFieldMusic("elsewhere.bmap"), "none");
  EXPECT_EQ(fields.GetCurrentField()->mapFile, "town.bmap") << "the music lookup leaves the current row";
  EXPECT_EQ(fields.SetCurrentMap("Town.bmap")->mapFile, "null.bmap") << "names are compared case-sensitively";

  // Without a "null.bmap" row an unknown name finds nothing (logged).
  tables.field = vorn_tools::MakeFieldTable({FieldRow("town.bmap")});
  TFieldManager& bare = Build();
  // The watch starts after the build, so the messages matched below come from the two failed
  // lookups.
  vorn_test::LogWatch log;
  EXPECT_EQ(bare.SetCurrentMap("gone.bmap"), nullptr);
  EXPECT_EQ(bare.GetFieldMusic("gone.bmap"), nullptr);
  EXPECT_THAT(log.Added(), HasSubstr("TFieldManager::SetCurrentMap: Field.tbl holds neither \"gone.bmap\""));
  EXPECT_THAT(log.Added(), HasSubstr("TFieldManager::GetFieldMusic"));
}

TEST_F(FieldTest, RepeatedKeysKeepTheLaterRowAndTreasuresKeepAll) {
  tables.field = vorn_tools::MakeFieldTable({FieldRow("null.bmap"), FieldRow("a.bmap", "first"),
                                             FieldRow("a.bmap", "second")});
  // The first two rows are identical, and both must stay in the list. The third has its four flags
  // the other way round, so the checks on the last entry cannot pass on one of the earlier rows.
  tables.treasure = vorn_tools::MakeTreasureTable({{2, 10, 1, 5, 1, 0, 0, 1, 3}, {2, 10, 1, 5, 1, 0, 0, 1, 3},
                                                   {6, 11, 2, 9, 0, 1, 1, 0, 4}});
  tables.treasureBox = vorn_tools::MakeTreasureBoxTable({{5, 100, 1}, {5, 200, 0}});
  tables.extraField = vorn_tools::MakeExtraFieldTable({{1, "1:1:1", "2:2:2", "1:1:1"}, {1, "9:9:9", "", ""}});
  // The later row for boss 4 has only empty texts. A group count of 0 then shows that it replaces
  // the earlier row whole and that the groups are not merged.
  tables.extraBoss = vorn_tools::MakeExtraBossTable({{4, {"1:1:1", "", "", "", ""}}, {4, {"", "", "", "", ""}}});
  TFieldManager& fields = Build();
  EXPECT_EQ(fields.GetFieldRecords()->at("a.bmap").music, "second");
  ASSERT_EQ(fields.GetTreasureList()->size(), 3u);
  const TTreasureRecord& last = fields.GetTreasureList()->back();
  EXPECT_EQ(last.kind, 6);
  EXPECT_EQ(last.itemId, 11u);
  EXPECT_EQ(last.lowestLevel, 2);
  EXPECT_EQ(last.highestLevel, 9);
  EXPECT_EQ(last.extraClassFlag, 0);
  EXPECT_EQ(last.rareFlag, 1);
  EXPECT_EQ(last.specialFlag, 1);
  EXPECT_EQ(last.barrelFlag, 0);
  EXPECT_EQ(last.weight, 4);
  EXPECT_EQ(fields.GetTreasureBox(5)->itemId, 200u);
  EXPECT_EQ(fields.GetTreasureBox(5)->placed, 0);
  // The extra field lookup takes no key and goes by the current floor, so the floor has to be set
  // first.
  fields.SetFloor(1);
  EXPECT_EQ(fields.GetExtraField()->monster1, 9u);
  EXPECT_EQ(fields.GetExtraBosses().at(4).groupCount, 0);
}

TEST_F(FieldTest, ExtraDungeonTexts) {
  tables.extraField = vorn_tools::MakeExtraFieldTable({
      {0, " 12:-3:0.5e1", "7", "1:2:3:4:5:6:7:8"},
      {1, "", "", ""},
  });
  tables.extraBoss = vorn_tools::MakeExtraBossTable({
      {10, {"1:2:3:4:5:6", "7:8:0", "", "1:1:65535:2:2:1", "9:9:9:1"}},
  });
  TFieldManager& fields = Build();
  // No floor has been set yet, and a new manager starts on floor 0.
  const TExtraFieldRecord& floor0 = *fields.GetExtraField();
  EXPECT_EQ(floor0.monster1, 12u);
  // A negative level is accepted and wraps into the unsigned field.
  EXPECT_EQ(floor0.level1, static_cast<uint32_t>(-3));
  EXPECT_EQ(floor0.chance1, 5.0f);
  EXPECT_EQ(floor0.monster2, 7u) << "missing values of a special text are 0";
  EXPECT_EQ(floor0.level2, 0u);
  EXPECT_EQ(floor0.chance2, 0.0f);
  // The choice cut short at the end ("7:8") is dropped.
  ASSERT_EQ(floor0.choices.size(), 2u);
  EXPECT_EQ(floor0.choices[0].monster, 1u);
  // The third text is read in threes as monster, level and weight. Weights 3 and 6 become running
  // sums 3 and 3+6=9, and the last sum equals the total.
  EXPECT_EQ(floor0.choices[0].runningWeight, 3);
  EXPECT_EQ(floor0.choices[1].level, 5u);
  EXPECT_EQ(floor0.choices[1].runningWeight, 9);
  EXPECT_EQ(floor0.totalWeight, 9);

  fields.SetFloor(1);
  // A row with empty texts still gives a record, only one without choices. A floor that has no row
  // gives null, as floor 5 does below.
  EXPECT_EQ(fields.GetExtraField()->totalWeight, 0);
  EXPECT_TRUE(fields.GetExtraField()->choices.empty());

  const TExtraBossRecord& boss = fields.GetExtraBosses().at(10);
  // Group 2 weighs 0, group 3 is empty, group 4's weights wrap to 0 as 16 bits.
  ASSERT_EQ(boss.groupCount, 2);
  ASSERT_EQ(boss.groups.size(), 2u);
  EXPECT_EQ(boss.groups[0].totalWeight, 9);
  ASSERT_EQ(boss.groups[0].choices.size(), 2u);
  EXPECT_EQ(boss.groups[0].choices[1].first, 4u);
  EXPECT_EQ(boss.groups[0].choices[1].weight, 6) << "ExtraBoss keeps each weight, not running sums";
  // Kept groups close up: this is the fifth text, "9:9:9:1", at index 1 because the three between
  // were dropped.
  EXPECT_EQ(boss.groups[1].totalWeight, 9);
  EXPECT_EQ(boss.groups[1].choices.size(), 1u) << "the cut-short choice \"1\" is dropped";

  vorn_test::LogWatch log;
  fields.SetFloor(5);
  EXPECT_EQ(fields.GetExtraField(), nullptr);
  EXPECT_EQ(fields.GetTreasureBox(99), nullptr);
  EXPECT_THAT(log.Added(), HasSubstr("no ExtraField.tbl row of floor 5"));
  EXPECT_THAT(log.Added(), HasSubstr("no TreasureBox.tbl row of box 99"));
}

TEST_F(FieldTest, ADamagedTableKeepsItsEarlierRowsAndTheOthersStillLoad) {
  vorn_tools::TblWriter boxes = vorn_tools::MakeTreasureBoxTableWriter();
  vorn_tools::AppendTreasureBoxRow(boxes, {1, 10, 0});
  vorn_tools::AppendTreasureBoxRow(boxes, {2, 20, 0});
  vorn_tools::AppendTreasureBoxRow(boxes, {3, 30, 0});
  // Rows count from 0 here, so the cut falls inside the third row and boxes 1 and 2 survive.
  tables.treasureBox = boxes.BuildCutInsideRow(2, 5);

  // A text stored with length 0 fails its row like a short one.
  vorn_tools::TblWriter fieldRows = vorn_tools::MakeFieldTableWriter();
  vorn_tools::AppendFieldRow(fieldRows, FieldRow("null.bmap"));
  fieldRows.ZeroLengthText();
  fieldRows.EndRow();
  // This row is sound but comes after the failed one. Reading stops at the failure, so it is not
  // loaded and the table ends with one row.
  vorn_tools::AppendFieldRow(fieldRows, FieldRow("after.bmap"));
  tables.field = fieldRows.Build();

  // Damage is reported while the tables load, so the watch has to start before the build.
  vorn_test::LogWatch log;
  TFieldManager& fields = Build();
  EXPECT_NE(fields.GetTreasureBox(2), nullptr);
  EXPECT_EQ(fields.GetTreasureBox(3), nullptr);
  EXPECT_EQ(fields.GetFieldRecords()->size(), 1u);
  EXPECT_EQ(fields.GetExtraBosses().size(), 1u) << "the tables after the damaged ones load";
  EXPECT_THAT(log.Added(), HasSubstr("TreasureBox.tbl: damaged after 2 rows"));
  EXPECT_THAT(log.Added(), HasSubstr("Field.tbl: damaged after 1 rows"));
}

TEST_F(FieldTest, AMissingTableStopsTheBuildNamingTheFileAndWhereItWasLookedFor) {
  // One table is left out at a time, so the name in the message must be that of the absent file
  // and not simply the first one read.
  for (const char* name : {"Field.tbl", "Treasure.tbl", "TreasureBox.tbl", "ExtraField.tbl", "ExtraBoss.tbl"}) {
    auto partial = Archive({name});
    EXPECT_THAT(vorn_test::ExceptionText([&] { TFieldManager fields(*partial); }),
                HasSubstr(std::string("NotFound ") + name + " (looked for in the mounted resource archives)"));
  }
}

}  // namespace
