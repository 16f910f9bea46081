// The shop manager: which items a shop may stock, how its stock is drawn, the
// experience the alchemist's hand-overs add, the stock queries and the save
// block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "Common/vornMemoryStream.h"
#include "Common/vornRandom.h"
#include "shop_fixture.h"

namespace shop_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr uint32_t Weapon = TItem::KindWeapon, Ring = TItem::KindRing, Armour = TItem::KindArmour;
constexpr uint32_t Plain = TItem::KindPlain, Buildup = TItem::KindBuildup;

class ShopManagerTest : public ShopTest {
 protected:
  ShopManagerTest() {
    // The five flags follow the table's columns: weapon, ring, armour, plain item, buildup. Shop 1
    // thus sells equipment, shop 2 the other two kinds and shop 3 all five.
    shops = {{1, "武器屋", {1, 1, 1, 0, 0}}, {2, "道具屋", {0, 0, 0, 1, 1}}, {3, "鍛冶屋の店", {1, 1, 1, 1, 1}}};
  }
  // Weapons 4100 and up, filed and guarded at level 1.
  void Weapons(uint32_t count) {
    // A weapon needs both a record and a guard row to be offered. The record counts at once, the
    // guard row from the next Load, so call this before Load.
    for (uint32_t i = 0; i < count; ++i) {
      Record(4100 + i, Weapon);
      guards.push_back({4100 + i, 1});
    }
  }
  size_t CountKind(uint32_t shopId, uint32_t kind) const {
    size_t n = 0;
    for (const auto& [serial, item] : GetShopManager()->GetShop(shopId)->GetStock()) n += item->kind == kind;
    return n;
  }
};

TEST_F(ShopManagerTest, CandidatesFollowTheLimitLevelTheFlagsAndTheOldEquipmentRule) {
  struct Case {
    uint8_t shopLevel;
    uint32_t heroLevel;
    uint32_t shopId;
    uint8_t rowLevel;
    uint32_t kind;
    bool stocked;
  };
  // The limit is the lower of the shop's and the hero's level. With shop 5 and hero 2 a row of
  // level 3 is out, as it is with shop 2 and hero 5; with both at 5 it is in. The flag named
  // stocked means that the id is a candidate, which in the skill row does not lead to a place in
  // the stock.
  const Case cases[] = {
      {5, 2, 1, 3, Weapon, false},   // above the hero's level, whatever the shop level
      {5, 5, 1, 3, Weapon, true},
      {2, 5, 1, 3, Weapon, false},   // above the shop level
      {30, 30, 1, 5, Weapon, false}, // old equipment leaves the weapon shop ...
      {30, 30, 3, 5, Weapon, true},  // ... the blacksmith's shop keeps it
      {30, 30, 2, 5, Plain, true},   // old items stay
      {1, 1, 2, 1, Weapon, false},   // the item shop sells no weapons
      {1, 1, 2, 1, Buildup, true},
      {1, 1, 1, 1, TItem::KindSkill, true},  // no category: passes, never stocked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shop " << c.shopId << " level " << int(c.shopLevel) << " hero " << c.heroLevel
                                    << " row " << int(c.rowLevel) << " kind " << c.kind);
    guards = {{9000, c.rowLevel}};
    // Load makes a new manager from this case's single guard row, so the shop level has to be set
    // after it.
    TShopManager& manager = Load();
    // A new item manager drops the previous case's record, as id 9000 is filed again with another
    // kind.
    items = InstallEmptyItemManager();
    Record(9000, c.kind);
    manager.SetLevel(c.shopLevel);
    HeroLevel(c.heroLevel);
    std::vector<uint32_t> out;
    manager.GetCandidates(c.shopId, out);
    EXPECT_EQ(out.size(), c.stocked ? 1u : 0u);
  }
}

TEST_F(ShopManagerTest, AGuardIdWithoutARecordIsSkipped) {
  // The id without a record comes first, so the test tells skipping one row from giving up on the
  // rest of the list.
  guards = {{9999, 1}, {4100, 1}};
  Record(4100, Weapon);
  std::vector<uint32_t> out;
  Load().GetCandidates(1, out);
  EXPECT_THAT(out, ElementsAre(4100u));
}

TEST_F(ShopManagerTest, EachEquipmentCategoryOffersTenOrElevenPiecesAndTheSmithDrawsItsCount) {
  // Eleven is the largest offer among the cases, so no case runs out of candidates and has to
  // repeat an id.
  Weapons(11);
  TShopManager& manager = Load();
  HeroLevel(10);
  struct Case {
    uint8_t level;
    uint32_t shopId;
    std::vector<uint32_t> countDraw;
    size_t weapons;
  };
  // The weapon shop's count follows from its level, 10 pieces at level 7 and 11 from level 8, so
  // these cases queue no draw. The smith's count is the queued draw plus one: 4 gives 5 weapons, 5
  // gives 6 and 0 gives 1.
  const Case cases[] = {{7, 1, {}, 10}, {8, 1, {}, 11}, {10, 1, {}, 11}, {1, 3, {4}, 5}, {10, 3, {5}, 6}, {9, 3, {0}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " shop " << c.shopId);
    manager.SetLevel(c.level);
    // The script is made anew for each case, so a draw queued for one smith case cannot reach the
    // next.
    vornSDK::Common::CRandomScript draws;
    for (uint32_t value : c.countDraw) draws.Queue(value);
    manager.BuildStock(*manager.GetShop(c.shopId));
    EXPECT_EQ(CountKind(c.shopId, Weapon), c.weapons);
    const std::vector<uint32_t> ids = StockIds(c.shopId);
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size()) << "distinct while candidates last";
  }
}

TEST_F(ShopManagerTest, ItemsAreAllOfferedAndTheFirstEightIdsThreeTimes) {
  Record(5, Plain);
  Record(9, Plain);
  guards = {{5, 1}, {9, 1}};
  TShopManager& manager = Load();
  manager.RebuildAllStock();
  // Id 5 is among the first eight and is made three times, id 9 lies just past them and is made
  // once, which gives four items. The ids come in serial order, so the threes stand together.
  EXPECT_THAT(StockIds(2), ElementsAre(5u, 5u, 5u, 9u));
  EXPECT_EQ(manager.GetShop(2)->GetStock().size(), 4u) << "three separate items of id 5";
  EXPECT_TRUE(StockIds(1).empty()) << "the weapon shop sells no items";
}

TEST_F(ShopManagerTest, ACategoryOfThreeCandidatesOffersEachOnceThenRepeats) {
  Weapons(3);
  TShopManager& manager = Load();
  manager.BuildStock(*manager.GetShop(1));
  const std::vector<uint32_t> ids = StockIds(1);
  ASSERT_EQ(ids.size(), 10u);
  // Serials rise in the order the items are made, so the first three ids are the first three
  // drawn. Ten places less three distinct weapons leave seven repeats.
  EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.begin() + 3).size(), 3u) << "each candidate once first";
  EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), 3u) << "then 7 repeats of the three";
}

TEST_F(ShopManagerTest, ARebuildDeletesTheUnsoldStockAndAResetEmptiesEveryStock) {
  Weapons(2);
  TShopManager& manager = Load();
  manager.RebuildAllStock();
  // A copy, since the next rebuild replaces the shop's stock while the old serials are still
  // needed for the look-up below.
  const auto first = manager.GetShop(1)->GetStock();
  ASSERT_FALSE(first.empty());
  manager.RebuildAllStock();
  // The item manager no longer knows the old serials: a rebuild deletes unsold items there too and
  // does not just drop them from the shop.
  for (const auto& [serial, item] : first) EXPECT_EQ(items->GetItem(serial).get(), nullptr) << serial;
  manager.SetLevel(4);
  manager.SetExperience(77);
  manager.Reset();
  EXPECT_EQ(manager.GetLevel(), 1);
  EXPECT_EQ(manager.GetExperience(), 0u);
  for (uint32_t id : {1u, 2u, 3u}) EXPECT_TRUE(manager.GetShop(id)->GetStock().empty());
}

TEST_F(ShopManagerTest, HandOversAddPointsByRequiredLevelAndRaiseTheLevelOnceACall) {
  struct Case {
    std::vector<vorn_tools::ShopExpTableRow> increments;
    uint8_t level;
    uint32_t requiredLevel;
    std::vector<uint32_t> points;
    std::vector<int> levels;
  };
  // The table's increments add up, so 250 and 350 stand for totals of 250 and 600. Three
  // hand-overs of 100 reach 300, and the third passes 250 and raises the level to 2. In the last
  // case the totals are 100 and 150; one hand-over of 200 passes both, yet the level goes up by
  // one.
  const Case cases[] = {
      {{}, 3, 6, {200}, {3}},
      {{}, 3, 0, {60}, {3}},
      {{}, 3, 20, {0}, {3}},
      {{}, 10, 13, {0}, {10}},
      {{{1, 250}, {2, 350}}, 1, 1, {100, 100, 100}, {1, 1, 2}},
      {{{1, 100}, {2, 50}}, 1, 4, {200}, {2}},
  };
  uint32_t id = 5000;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " required " << c.requiredLevel);
    levels = c.increments;
    TShopManager& manager = Load();
    manager.SetLevel(c.level);
    // The item manager is kept from case to case, so each case files its required level under an
    // id not used before.
    Record(++id, Buildup, c.requiredLevel);
    std::vector<uint32_t> points;
    std::vector<int> reached;
    for (size_t k = 0; k < c.points.size(); ++k) {
      points.push_back(manager.AddExperience(items->CreateItem(id)->serial));
      reached.push_back(manager.GetLevel());
    }
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(reached, c.levels);
  }
}

TEST_F(ShopManagerTest, StockPagesAreOrderedByIdThenSerialAndTheStockTakesAtMostThirty) {
  TShopManager& manager = Load();
  TShopRecord& shop = *manager.GetShop(1);
  for (uint32_t id : {4107u, 4101u, 4105u}) Record(id, Weapon);
  Record(5001, Buildup);
  std::vector<uint32_t> serials;
  const uint32_t cycle[] = {4107, 4101, 4105};
  for (uint32_t k = 0; k < 30; ++k) {
    // Items 0 to 28 cycle through the three weapons, giving ten of 4107, ten of 4101 and nine of
    // 4105. The last is a buildup item, which fills the stock to 30 and must stay out of the
    // weapon queries.
    const auto item = items->CreateItem(k == 29 ? 5001 : cycle[k % 3]);
    serials.push_back(item->serial);
    shop.AddStockItem(item);
  }
  TShopRecord::StockPage page;
  // The numbers are the first entry and the most to return. In id order 4101 takes entries 0 to 9
  // and 4105 entries 10 to 18, so this page holds the last 4101 and eight of the 4105.
  ASSERT_TRUE(shop.QueryStock(page, Weapon, 9, 9));
  EXPECT_EQ(page.size(), 9u);
  TShopRecord::StockPage all;
  // A count of 0 sets no limit and returns all 29 weapons.
  shop.QueryStock(all, Weapon, 0, 0);
  ASSERT_EQ(all.size(), 29u);
  std::vector<std::pair<uint32_t, uint32_t>> order, expected;
  for (const auto& [id, item] : all) order.emplace_back(id, item->serial);
  expected = order;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(order, expected) << "by id, then by serial";
  EXPECT_TRUE(std::equal(page.begin(), page.end(), std::next(all.begin(), 9),
                         [](const auto& a, const auto& b) { return a.second.get() == b.second.get(); }))
      << "entries 9 to 17";
  EXPECT_EQ(shop.CountStock(Weapon, 9, 9), 9u);
  // Entries 25 to 28 are left, so 4 are counted and not the 9 asked for.
  EXPECT_EQ(shop.CountStock(Weapon, 25, 9), 4u);
  // Entry 29 is one past the last weapon. The query returns false and also empties the page, which
  // still held nine entries from the earlier call.
  EXPECT_FALSE(shop.QueryStock(page, Weapon, 29, 9));
  EXPECT_TRUE(page.empty());

  shop.AddStockItem(items->CreateItem(4101));
  EXPECT_EQ(shop.GetStock().size(), 30u) << "a 31st item is refused";
  EXPECT_EQ(shop.TakeStockItem(serials[3])->serial, serials[3]);
  EXPECT_EQ(shop.TakeStockItem(serials[3]).get(), nullptr) << "no longer in stock";
  EXPECT_EQ(manager.GetShop(77), nullptr);
}

TEST_F(ShopManagerTest, TheSaveBlockIsFiveBytesAndAnotherChaptersIsSkipped) {
  TShopManager& manager = Load();
  manager.SetExperience(0x12345);
  manager.SetLevel(3);
  using vornSDK::Common::CMemoryStream;
  CMemoryStream out(16, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
  manager.Save(out);
  ASSERT_EQ(out.GetSize(), 5u);
  const uint8_t* bytes = out.GetBuffer().get();
  // The experience comes first as four bytes, lowest byte first, so 0x12345 is stored as 45 23 01
  // 00. The level follows as one byte.
  EXPECT_THAT(std::vector<uint8_t>(bytes, bytes + 5), ElementsAre(0x45, 0x23, 0x01, 0x00, 0x03));
  manager.Reset();
  out.Seek(0, FILE_BEGIN);
  // Skipping moves the stream past the five bytes, so whatever follows can be read, and leaves the
  // manager at its reset values.
  manager.SkipSave(out);
  EXPECT_EQ(manager.GetExperience(), 0u);
  EXPECT_EQ(out.Tell(), 5u);
  out.Seek(0, FILE_BEGIN);
  manager.Load(out);
  EXPECT_EQ(manager.GetExperience(), 0x12345u);
  EXPECT_EQ(manager.GetLevel(), 3);
}

}  // namespace
}  // namespace shop_test
