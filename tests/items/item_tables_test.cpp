// The item tables, rank lists and recipes as the item manager reads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Char/SocketRecords.h"
#include "Common/TTableReader.h"
#include "Common/vornException.h"
#include "item_fixture.h"
#include "Global/SharedServices.h"
#include "support/exception_text.h"
#include "support/memory_stream.h"

namespace item_test {
namespace {

using namespace vorn_tools;
using ::testing::HasSubstr;

// Builds the table in memory and runs the real reader over it. The rows read before a failure are
// returned too, so a caller that cares whether the whole table was read must pass complete.
template <class TRecord>
std::vector<TRecord> ReadRows(ItemTable table, const std::vector<ItemTableRow>& rows, bool* complete = nullptr) {
  auto stream = vorn_test::MemoryStreamOf(MakeItemTable(table, rows));
  TTableReader<TRecord> reader;
  const bool ok = reader.Parse(stream);
  if (complete != nullptr) *complete = ok;
  return reader.GetRows();
}

TEST(ItemRecords, WeaponRowsDeriveTheirKindMaskAndModelNames) {
  ItemTableRow sword = Row(4100);
  // Any value other than zero sets the bit of its position: places 0 and 3 give 0x1 + 0x8 = 0x9,
  // although the last flag is 2.
  sword.classFlags = {1, 0, 0, 2};
  sword.weaponKindName = "槌";
  sword.model = "";
  sword.texture = "blade";
  ItemTableRow odd = sword;
  // A different character from the one above, though it looks much alike. The name is matched
  // exactly, and an unknown one gives kind 0 without failing the row.
  odd.weaponKindName = "鎚";
  const auto rows = ReadRows<TWeponItemRecord>(ItemTable::Wepon, {sword, odd});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].classMask, 0x9u);
  EXPECT_EQ(rows[0].weaponKind, 0x100);
  EXPECT_EQ(rows[1].weaponKind, 0) << "no kind of that name";
  // An empty model name still gets its extension, so a mesh name that is not empty does not prove
  // that the row named a model.
  EXPECT_EQ(rows[0].meshName, ".msh");
  EXPECT_EQ(rows[0].textureName, "wep.ptx/blade");
  EXPECT_EQ(rows[0].kind, 0x8u);
}

TEST(ItemRecords, FixRowsFillBothEndsAndArmourTexturesTakeTheirPack) {
  ItemTableRow ring = Row(4950);
  // The second value is 0 on purpose: the record must take both ends of its range from the first,
  // here 300 and 300, and likewise 5 for the parameter.
  ring.durability = {300, 0};
  ring.params[0] = {5, 0};
  ring.fixedUpper = {0, 0xFFFFFFFF, 6001, 0, 0};
  const TFixRingItemRecord fixed = ReadRows<TFixRingItemRecord>(ItemTable::FixRing, {ring}).at(0);
  EXPECT_EQ(fixed.fixed, 1);
  EXPECT_EQ(fixed.durabilityRange[0], 300u);
  EXPECT_EQ(fixed.durabilityRange[1], 300u);
  EXPECT_EQ(fixed.paramRanges[0][1], 5);
  EXPECT_EQ(fixed.fixedUpper[2], 6001u);

  ItemTableRow bare = Row(15000), dressed = Row(15001);
  dressed.armourTexture = "cloth01";
  const auto guards = ReadRows<TGuardItemRecord>(ItemTable::Guard, {bare, dressed});
  // An empty armour texture stays empty and gets no pack name in front, so it can still be told
  // from a row that names one.
  EXPECT_EQ(guards[0].armourTexture, "");
  EXPECT_EQ(guards[1].armourTexture, "cloth.ptx/cloth01");
  EXPECT_EQ(guards[0].durabilityRange[1], 0u);
}

TEST(ItemRecords, EveryLayoutHasItsLengthAndARowCutByOneFieldFails) {
  const struct {
    ItemTable table;
    std::size_t fields;
  } layouts[] = {{ItemTable::Wepon, 73}, {ItemTable::Ring, 70},    {ItemTable::Guard, 69},
                 {ItemTable::FixWepon, 62}, {ItemTable::FixRing, 59}, {ItemTable::FixGuard, 55}};
  for (const auto& c : layouts) EXPECT_EQ(ItemRowFieldCount(c.table), c.fields) << ItemTableFileName(c.table);

  // The last field of a weapon row is a class flag: one scrambled byte.
  TblWriter writer = MakeItemTableWriter(ItemTable::Wepon);
  AppendItemRow(writer, ItemTable::Wepon, Row(1));
  const std::size_t oneRow = writer.Build().size();
  AppendItemRow(writer, ItemTable::Wepon, Row(2));
  // The difference between a table of two rows and one of one row is the length of a row, whatever
  // the table carries besides its rows.
  const std::size_t rowBytes = writer.Build().size() - oneRow;
  // Cuts the second row, index 1, one byte short of its end, so that only its last class flag is
  // lost.
  auto stream = vorn_test::MemoryStreamOf(writer.BuildCutInsideRow(1, rowBytes - 1));
  TTableReader<TWeponItemRecord> reader;
  EXPECT_FALSE(reader.Parse(stream));
  // The unfinished row is not kept, but the whole one before it is, even though Parse reports
  // failure.
  ASSERT_EQ(reader.GetRows().size(), 1u);
  EXPECT_EQ(reader.GetRows()[0].itemId, 1u);
}

// Adds no starting rows, so the tables hold just what each test puts into files.
class ItemTablesTest : public ItemTest {};

TEST_F(ItemTablesTest, SkillRowsRegisterTheirRecordAndLearnEntries) {
  ItemTableRow counter = Row(6201), plain = Row(6202);
  // The flags at places 0 and 2 become the mask 0x1 + 0x4 = 0x5.
  counter.weaponKindFlags = {1, 0, 1};
  counter.learnLevels[3] = 5;
  counter.skillValues = {11, 12, 13, 14, 9};
  files[ItemTable::Skill] = {counter, plain};
  ItemTableRow magic = Row(7701);
  magic.learnLevels[0] = 2;
  files[ItemTable::Magic] = {magic};
  TItemManager& items = LoadTablesOnly();
  EXPECT_EQ(items.GetItemRecord(6201)->weaponKind, 0x5);
  TMagicTableRecord read;
  ASSERT_TRUE(GetMagicRecord(&read, 7701));
  EXPECT_EQ(read.magicId, 7701u);
  const TItemManager::LearnList& learn = items.GetLearnList();
  ASSERT_EQ(learn.count(8), 1u);
  // Entries are keyed by class bit: level 5 at place 3 is filed under 1 << 3 = 8 as the pair of
  // level and id. The plain row gives no level there and so has no entry.
  EXPECT_EQ(learn.at(8), (std::vector<std::pair<uint16_t, uint32_t>>{{5, 6201}}));
  // Magic rows share the learn list with skills: level 2 at place 0 goes under 1 << 0 = 1.
  EXPECT_EQ(learn.at(1), (std::vector<std::pair<uint16_t, uint32_t>>{{2, 7701}}));
}

TEST_F(ItemTablesTest, ALaterTableWinsAnIdAndRankListsGroupBySocketLevel) {
  ItemTableRow low = Row(5001), high = Row(5002), other = Row(5003);
  high.socketLevel = 2;
  files[ItemTable::Skill] = {low, high, other};
  // The same id as a row of the skill table. The hole table's record is the one that stays, which
  // the kind 0x100 shows.
  files[ItemTable::Hole] = {Row(5003, "hole")};
  // Group 10 mixes two socket levels, and group 12 is listed twice.
  files.skillRanks = {{10, {5001, 5002}}, {11, {5003}}, {12, {5001}}, {12, {5003}}};
  files.recipes = {{4100, 4110, 500, {5001}}, {4100, 4111, 800, {}}};
  TItemManager& items = LoadTablesOnly();
  EXPECT_EQ(items.GetItemRecord(5003)->kind, 0x100u);
  const TItemManager::RankList& ranks = items.GetSkillRanks();
  // The outer key is the rank group and the inner one the socket level of the item's record, so
  // group 10 splits into 5001 at level 0 and 5002 at level 2.
  EXPECT_EQ(ranks.at(10).at(0), (std::vector<uint32_t>{5001}));
  EXPECT_EQ(ranks.at(10).at(2), (std::vector<uint32_t>{5002}));
  EXPECT_EQ(ranks.at(11).at(0), (std::vector<uint32_t>{5003}));
  EXPECT_EQ(ranks.at(12).size(), 1u);
  EXPECT_EQ(ranks.at(12).at(0), (std::vector<uint32_t>{5003})) << "the second listing of a group replaces the first";
  // Recipes behave otherwise than rank groups: two rows with the same first id are both kept, in
  // file order.
  ASSERT_EQ(items.GetRecipes().at(4100).size(), 2u);
  EXPECT_EQ(items.GetRecipes().at(4100)[1].resultId, 4111u);
  // Asking for an unknown id is no error here and gives null, whereas a rank list that names one
  // raises, as the next test shows.
  EXPECT_EQ(items.GetItemRecord(999), nullptr);
}

TEST_F(ItemTablesTest, MissingFilesAndUnknownRankIdsRaiseAndLeaveNoManager) {
  AddStartingRows();
  files.magicRanks = {{1, {7001, 4242}}};
  Mount();
  // The first GetItemManager() builds the manager and reads the tables, so bad data surfaces at
  // this call and not at Mount().
  EXPECT_THAT(vorn_test::ExceptionText([] { GetItemManager(); }), HasSubstr("item 4242 has no item record"));
  // PeekItemManager() does not build one, which makes it the way to see that the failed attempt
  // left nothing half built behind.
  EXPECT_EQ(PeekItemManager(), nullptr);

  ResourceFileSystems.reset(new vornSDK::Utility::CFileSystemManager);
  const std::string text = vorn_test::ExceptionText([] { GetItemManager(); });
  EXPECT_THAT(text, HasSubstr("NotFound Item.tbl (looked for in the mounted resource archives)"));
  EXPECT_EQ(PeekItemManager(), nullptr);

  // With the bad rank list gone, the next attempt succeeds: an earlier failure is not remembered.
  files.magicRanks.clear();
  Load();
  EXPECT_NE(PeekItemManager(), nullptr) << "the tables now read";
}

}  // namespace
}  // namespace item_test
