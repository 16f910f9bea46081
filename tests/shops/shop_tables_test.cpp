// The three shop tables as their readers and the shop manager read them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Global/SharedServices.h"
#include "Shop/TShopTables.h"
#include "shop_fixture.h"
#include "support/empty_field_tables.h"
#include "support/exception_text.h"
#include "support/memory_stream.h"
#include "support/mounted_archive.h"

namespace shop_test {
namespace {

using namespace vorn_tools;
using ::testing::HasSubstr;

// Builds a guard table of ids from 4100 up, all of level 1, that ends inside the row with index
// cutRow after bytesKept of its bytes. With 4, 2 and 3, the rows 4100 and 4101 are whole and 4102
// breaks off after three bytes.
Bytes CutGuardTable(size_t rows, size_t cutRow, size_t bytesKept) {
  TblWriter table = MakeShopGuardTableWriter(false);
  for (size_t i = 0; i < rows; ++i) AppendShopGuardRow(table, {static_cast<uint32_t>(4100 + i), 1});
  return table.BuildCutInsideRow(cutRow, bytesKept);
}

TEST(ShopTables, APlainHeaderStillHasItsRowsReadScrambled) {
  auto stream = vorn_test::MemoryStreamOf(
      MakeShopTable({{1, "武器屋", {1, 1, 1, 0, 0}}, {3, "鍛冶屋の店", {1, 0, 1, 0, 1}}}, false));
  TShopTableReader reader;
  ASSERT_TRUE(reader.Parse(stream));
  // The flag is reported as read from the header and does not decide how the rows are read: their
  // ids, names and flags come out right although it is 0.
  EXPECT_EQ(reader.GetScrambledFlag(), 0);
  EXPECT_THAT(reader.GetColumnNames(), ::testing::ElementsAre("ID", "Name", "Wepon", "Ring", "Guard", "Item", "Buildup"));
  ASSERT_EQ(reader.GetRows().size(), 2u);
  const TShopRecord& smith = reader.GetRows()[1];
  EXPECT_EQ(smith.GetId(), 3u);
  EXPECT_EQ(smith.GetName(), "鍛冶屋の店");
  EXPECT_THAT(std::vector<uint8_t>(smith.GetCategoryFlags(), smith.GetCategoryFlags() + 5),
              ::testing::ElementsAre(1, 0, 1, 0, 1));
  EXPECT_TRUE(smith.GetStock().empty());
}

TEST(ShopTables, ExperienceIncrementsAddUpRowByRow) {
  auto stream = vorn_test::MemoryStreamOf(MakeShopExpTable({{1, 10}, {2, 20}, {3, 30}}));
  TShopExpTableReader reader;
  ASSERT_TRUE(reader.Parse(stream));
  ASSERT_EQ(reader.GetRows().size(), 3u);
  // The reader keeps a running total, so increments of 10, 20 and 30 are stored as 10, 30 and 60.
  EXPECT_EQ(reader.GetRows()[0].experience, 10u);
  EXPECT_EQ(reader.GetRows()[1].experience, 30u);
  EXPECT_EQ(reader.GetRows()[2].experience, 60u);
  EXPECT_EQ(reader.GetRows()[2].level, 3);
  // A second reader of the same table starts from 0 again.
  auto again = vorn_test::MemoryStreamOf(MakeShopExpTable({{1, 10}}));
  TShopExpTableReader fresh;
  ASSERT_TRUE(fresh.Parse(again));
  EXPECT_EQ(fresh.GetRows()[0].experience, 10u);
}

TEST(ShopTables, AGuardTableCutInsideARowKeepsTheRowsBeforeIt) {
  auto stream = vorn_test::MemoryStreamOf(CutGuardTable(4, 2, 3));
  TShopGuardTableReader reader;
  // A false result does not mean that there are no rows: the two read before the cut stay in the
  // reader, so a caller must check the result before using them.
  EXPECT_FALSE(reader.Parse(stream));
  ASSERT_EQ(reader.GetRows().size(), 2u);
  EXPECT_EQ(reader.GetRows()[1].itemId, 4101u);
  EXPECT_EQ(reader.GetRows()[1].level, 1);
}

TEST(ShopTables, ATableOfNoRowsParsesWhole) {
  auto stream = vorn_test::MemoryStreamOf(MakeShopGuardTable({}));
  TShopGuardTableReader reader;
  // No rows is a valid table, told apart from a damaged one by the true result.
  EXPECT_TRUE(reader.Parse(stream));
  EXPECT_TRUE(reader.GetRows().empty());
}

TEST_F(ShopTest, TheManagerKeysShopsAndLevelsAndKeepsTheGuardOrder) {
  shops = {{1, "武器屋", {1, 1, 1, 0, 0}}, {2, "道具屋", {0, 0, 0, 1, 1}}, {1, "新しい武器屋", {1, 0, 0, 0, 0}}};
  // The total runs on in row order whatever the level: 100, 300, 350. Level 1 comes again in the
  // third row and takes 350 in place of 100, which leaves it above level 2 with 300.
  levels = {{1, 100}, {2, 200}, {1, 50}};
  guards = {{4121, 1}, {4100, 3}, {4121, 2}};
  TShopManager& manager = Load();
  ASSERT_EQ(manager.GetShops().size(), 2u);
  EXPECT_EQ(manager.GetShop(1)->GetName(), "新しい武器屋") << "a later row of the same shop replaces the earlier";
  EXPECT_EQ(manager.GetExpTable().at(1).experience, 350u) << "the running total of all three rows";
  EXPECT_EQ(manager.GetExpTable().at(2).experience, 300u);
  std::vector<std::pair<uint32_t, int>> order;
  for (const TShopGuardRecord& row : manager.GetGuardList()) order.emplace_back(row.itemId, row.level);
  // Guard rows are kept as a list and not keyed by id, so 4121 stays in twice, with both its
  // levels and in the table's order.
  EXPECT_EQ(order, (std::vector<std::pair<uint32_t, int>>{{4121, 1}, {4100, 3}, {4121, 2}}));
  EXPECT_EQ(manager.GetLevel(), 1);
  EXPECT_EQ(manager.GetExperience(), 0u);
}

TEST_F(ShopTest, AMissingOrDamagedTableRaisesNamingItAndNoManagerIsMade) {
  // The shop and experience tables are mounted and the guard table is left out, so the error has
  // to name that one.
  vorn_test::ArchiveFiles files = vorn_test::EmptyBattleTables();
  files.emplace_back(TShopManager::ShopTableName, MakeShopTable({}));
  files.emplace_back(TShopManager::ExpTableName, MakeShopExpTable({}));
  ResourceFileSystems = vorn_test::OpenArchiveFileSystems(dir, files, "missing.cr");
  EXPECT_THAT(vorn_test::ExceptionText([] { GetShopManager(); }), HasSubstr("ShopGuardTable.tbl"));

  // A manager made directly, without the global one, can be given its tables as streams and looked
  // at after the read has failed.
  TShopManager manager;
  auto shopTable = vorn_test::MemoryStreamOf(MakeShopTable({{1, "武器屋", {1, 1, 1, 0, 0}}}));
  auto expTable = vorn_test::MemoryStreamOf(MakeShopExpTable({{1, 100}}));
  auto cut = vorn_test::MemoryStreamOf(CutGuardTable(4, 2, 3));
  const std::string text = vorn_test::ExceptionText([&] { manager.ReadTables(shopTable, expTable, cut); });
  EXPECT_THAT(text, HasSubstr("ShopGuardTable.tbl"));
  // The message counts rows from one, so the cut at index 2 is reported as row 3.
  EXPECT_THAT(text, HasSubstr("row 3"));
  // The shop table was whole and was handed over first, yet its shop is not there: the manager
  // takes nothing over until the three tables have been read.
  EXPECT_TRUE(manager.GetShops().empty()) << "nothing of a failed read is kept";
}

}  // namespace
}  // namespace shop_test
