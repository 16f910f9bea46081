// The field manager's block of the save file: its bytes, the load into a fresh
// manager, another chapter's block, and blocks cut short.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Common/vornMemoryStream.h"
#include "Global/SharedServices.h"
#include "Status/TAllyStatus.h"
#include "field_fixture.h"
#include "support/empty_field_tables.h"
#include "support/memory_stream.h"
#include "support/exception_text.h"
#include "support/monster_kinds.h"

namespace {

using namespace field_test;
using vorn_tools::Bytes;
using vorn_tools::FieldSaveBlock;
using vornSDK::VTL::smart_ptr;

Bytes Saved(const TFieldManager& fields) {
  vornSDK::Common::CMemoryStream out(64, GENERIC_READ | GENERIC_WRITE, vornSDK::Common::CMemoryStream::GrowDouble);
  fields.Save(out);
  const auto* data = static_cast<const uint8_t*>(out.GetBuffer().get());
  return Bytes(data, data + out.GetSize());
}

FieldSaveBlock SampleBlock() {
  FieldSaveBlock block;
  block.boxes = {{1, 1}, {2, 0}};
  block.companions = {{0x01020304, 12, 345, 2, 7, 1, -2, 9, 3, 0}};
  return block;
}

TEST_F(FieldTest, TheSavedBlockHasItsGoldenBytes) {
  tables.treasureBox = vorn_tools::MakeTreasureBoxTable({{1, 100, 1}});
  TFieldManager& fields = Build();
  fields.OpenTreasureBox(1);
  vorn_test::InstallEmptyFieldTables();  // the status manager's tables
  vorn_test::FileMonsterKind(0x01020304);
  smart_ptr<TAllyStatus> companion(new TAllyStatus(0, 0x01020304, 12, 0));
  companion->Hp = 345;
  companion->SetHireInfo(1, 2, 7, 1, -2, 9, 3);
  fields.AddCompanion(companion);
  const Bytes golden = {
      0x01, 0x00, 0x00, 0x00,                          // one box
      0x01, 0x00, 0x00, 0x00, 0x01,                    // box 1, placed
      0x01, 0x00, 0x00, 0x00,                          // one companion
      0x04, 0x03, 0x02, 0x01, 0x0C, 0x00, 0x00, 0x00,  // monster, level
      0x59, 0x01, 0x00, 0x00, 0x02, 0x07, 0x00, 0x01,  // hit points, hire byte, contract, follows
      0xFE, 0xFF, 0xFF, 0xFF, 0x09, 0x00, 0x00, 0x00,  // level offset, hire flag id
      0x03, 0x00, 0x00, 0x00, 0x00,                    // area byte, tenth value
  };
  EXPECT_EQ(Saved(fields), golden);

  // Without companions the block ends after the boxes with a count of 0.
  TFieldManager& plain = Build();
  FieldSaveBlock none;
  none.boxes = {{1, 0}};
  EXPECT_EQ(Saved(plain), vorn_tools::WriteFieldSaveBlock(none));
}

TEST_F(FieldTest, ALoadRestoresFlagsAndCompanionsIntoAFreshManager) {
  FieldSaveBlock block = SampleBlock();
  block.boxes.push_back({40, 1});  // a box no row carries
  block.companions[0].tenthValue = 99;
  auto stream = vorn_test::MemoryStreamOf(vorn_tools::WriteFieldSaveBlock(block));
  TFieldManager& fields = Build();
  vorn_test::InstallEmptyFieldTables();  // the status manager's tables
  vorn_test::FileMonsterKind(0x01020304);
  fields.Load(stream);
  EXPECT_EQ(fields.GetTreasureBox(1)->placed, 1);
  EXPECT_EQ(fields.GetTreasureBox(2)->placed, 0);
  EXPECT_EQ(fields.GetTreasureBox(40)->placed, 1);
  ASSERT_EQ(fields.GetCompanions()->size(), 1u);
  const TAllyStatus& c = *fields.GetCompanions()->front();
  EXPECT_EQ(c.MonsterId, 0x01020304u);
  EXPECT_EQ(c.Level, 12u);
  EXPECT_EQ(c.Hp, 345) << "kept above the maximum of an empty kind";
  EXPECT_EQ(c.Protected, 2);
  EXPECT_EQ(c.ContractDays, 7);
  EXPECT_EQ(c.FollowHeroLevel, 1);
  EXPECT_EQ(c.LevelOffset, -2);
  EXPECT_EQ(c.EndFlag, 9u);
  EXPECT_EQ(c.AreaCode, 3);
  EXPECT_EQ(c.Hired, 1);
  EXPECT_EQ(c.Dismissed, 0);
  EXPECT_EQ(stream.GetRemaining(), 0u);

  // The box of the unknown id is saved again.
  block.companions[0].tenthValue = 0;
  block.boxes = {{1, 1}, {2, 0}, {40, 1}};
  EXPECT_EQ(Saved(fields), vorn_tools::WriteFieldSaveBlock(block));
}

TEST_F(FieldTest, APlacedBoxStaysPlacedThroughASaveAndIsFreshAfterANewGame) {
  // The save road: the loader resets the managers, then reads the block into
  // the fresh field manager; a new game is the reset alone.
  const auto savedFileSystems = ResourceFileSystems;
  ResourceFileSystems = Archive();
  TFieldManager::Reset();
  GetFieldManager()->OpenTreasureBox(1);
  const Bytes block = Saved(*GetFieldManager());

  TFieldManager::Reset();
  EXPECT_EQ(GetFieldManager()->GetTreasureBox(1)->placed, 0) << "a new game puts every box out again";
  auto stream = vorn_test::MemoryStreamOf(block);
  GetFieldManager()->Load(stream);
  EXPECT_EQ(GetFieldManager()->GetTreasureBox(1)->placed, 1);
  EXPECT_EQ(GetFieldManager()->GetTreasureBox(2)->placed, 0);
  ReleaseFieldManager();
  ResourceFileSystems = savedFileSystems;
}

TEST_F(FieldTest, AnotherChaptersBlockIsConsumedAndKeepsNothing) {
  Bytes bytes = vorn_tools::WriteImportFieldSaveBlock(SampleBlock());
  EXPECT_EQ(bytes.size(), 4u + 2 * 5 + 4 + 24);
  vorn_tools::PutU32(bytes, 0xCAFEF00D);  // what follows the block
  auto stream = vorn_test::MemoryStreamOf(bytes);
  TFieldManager& fields = Build();
  fields.SkipImportBlock(stream);
  EXPECT_EQ(stream.GetRemaining(), 4u);
  EXPECT_TRUE(fields.GetCompanions()->empty());
  EXPECT_EQ(fields.GetTreasureBox(1)->placed, 0);
}

TEST_F(FieldTest, ABlockCutShortFailsTheLoad) {
  const Bytes whole = vorn_tools::WriteFieldSaveBlock(SampleBlock());
  const Bytes imported = vorn_tools::WriteImportFieldSaveBlock(SampleBlock());
  for (size_t cut : {size_t{0}, size_t{3}, size_t{6}, size_t{14}, whole.size() - 1}) {
    auto stream = vorn_test::MemoryStreamOf(Bytes(whole.begin(), whole.begin() + cut));
    EXPECT_THROW(Build().Load(stream), vornSDK::Common::CException) << cut;
  }
  for (size_t cut : {size_t{2}, imported.size() - 1}) {
    auto stream = vorn_test::MemoryStreamOf(Bytes(imported.begin(), imported.begin() + cut));
    EXPECT_THROW(Build().SkipImportBlock(stream), vornSDK::Common::CException) << cut;
  }
  // Counts are bounded by the bytes left before anything is read for them.
  Bytes huge;
  vorn_tools::PutU32(huge, 0x20000000);
  auto stream = vorn_test::MemoryStreamOf(huge);
  EXPECT_THAT(vorn_test::ExceptionText([&] { Build().Load(stream); }), ::testing::HasSubstr("treasure box count"));
}

}  // namespace
