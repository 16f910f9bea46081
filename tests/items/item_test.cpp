// The item's values with its socket items counted, its durability, repair
// price and save block, and its serial numbers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Common/GameNumerics.h"
#include "Global/GameState.h"
#include "Global/SaveStream.h"
#include "item_fixture.h"
#include "support/exception_text.h"
#include "support/memory_stream.h"

namespace item_test {
namespace {

using vornSDK::VTL::smart_ptr;

class ItemValuesTest : public ItemTest {
 protected:
  // The empty manager is installed while the fixture is constructed, because the reference has to
  // be bound then.
  ItemValuesTest() : items(*InstallEmptyItemManager()) {}
  // Files the item so that the manager can find it by serial, which is how a socket reaches what
  // it holds. The manager keeps a reference too, so callers may drop the returned pointer.
  smart_ptr<TItem> Filed(uint32_t kind, int16_t str = 0, int16_t base = 0) {
    smart_ptr<TItem> item(new TItem);
    item->kind = kind;
    item->params[0] = str;
    item->baseValue = base;
    items.FileItem(item);
    return item;
  }
  // Writes only the open flag and the serial. The held item must be filed, and the host does not
  // own it.
  void SetLower(TItem& host, int k, const smart_ptr<TItem>& held, uint8_t open = 1) {
    host.lowerSockets[k] = open;
    host.lowerSocketSerials[k] = held->serial;
  }
  TItemManager& items;
};

TEST_F(ItemValuesTest, LowerSocketItemsAddToParametersUpToTheCeiling) {
  const struct {
    int16_t own;
    std::vector<int16_t> held;
    int16_t expected;
  } cases[] = {{90, {30}, 100}, {60, {-20, 5}, 45}, {-50, {-70}, -120}};
  for (const auto& c : cases) {
    smart_ptr<TItem> host = Filed(TItem::KindWeapon, c.own);
    for (std::size_t k = 0; k < c.held.size(); ++k) SetLower(*host, static_cast<int>(k), Filed(TItem::KindBuildup, c.held[k]));
    EXPECT_EQ(host->GetStr(), c.expected) << c.own;
  }
  smart_ptr<TItem> host = Filed(TItem::KindWeapon, 10);
  SetLower(*host, 0, Filed(TItem::KindBuildup, 7), 0);  // closed, but holding a serial
  host->sockets[1] = 1;
  host->socketSerials[1] = Filed(TItem::KindSkill, 9)->serial;  // upper sockets never count
  // Neither the 7 in the closed lower socket nor the 9 in the open upper one is added, so the
  // weapon's own 10 is all that is left.
  EXPECT_EQ(host->GetStr(), 10);
}

TEST_F(ItemValuesTest, BaseValueStopsAtTheLimitOfEquipmentOnly) {
  smart_ptr<TItem> weapon = Filed(TItem::KindWeapon, 0, 30);
  weapon->baseLimit = 45;
  SetLower(*weapon, 0, Filed(TItem::KindBuildup, 0, 20));
  // 30 + 20 = 50 is cut to the limit of 45. With the smaller stone below, 30 + 10 = 40 stays under
  // it.
  EXPECT_EQ(weapon->GetBaseValue(), 45);
  weapon->lowerSocketSerials[0] = Filed(TItem::KindBuildup, 0, 10)->serial;
  EXPECT_EQ(weapon->GetBaseValue(), 40);
  smart_ptr<TItem> stone = Filed(TItem::KindBuildup, 0, 30);
  SetLower(*stone, 0, Filed(TItem::KindBuildup, 0, 20));
  EXPECT_EQ(stone->GetBaseValue(), 50) << "other kinds are not limited";
}

TEST_F(ItemValuesTest, PowerFollowsTheLevelCurveAndTheArmourPart) {
  EXPECT_EQ(ItemPower(10, 40), 24);
  smart_ptr<TItem> weapon = Filed(TItem::KindWeapon, 0, 40);
  // Above the base value of 40, so the limit does not cut it and the curve gets the full 40.
  weapon->baseLimit = 100;
  weapon->powerLevel = 10;
  EXPECT_EQ(weapon->GetPower(), 24);
  weapon->kind = TItem::KindArmour;
  weapon->armourPart = 1;
  // The same curve value of 24 counts a quarter for armour part 1 and half for part 0, giving 6
  // and 12.
  EXPECT_EQ(weapon->GetPower(), 6);
  weapon->armourPart = 0;
  EXPECT_EQ(weapon->GetPower(), 12);
  weapon->kind = TItem::KindPlain;
  // A plain item skips the curve and the part, so its power is its base value.
  EXPECT_EQ(weapon->GetPower(), 40);
}

TEST_F(ItemValuesTest, DurabilityStaysInRangeAndRestsDuringTraining) {
  smart_ptr<TItem> weapon = Filed(TItem::KindWeapon);
  weapon->maxDurability = 40;
  const struct {
    uint8_t training;
    uint32_t from;
    int32_t amount;
    // Without training, 3 - 5 stops at 0 instead of wrapping the unsigned value, and 3 + 100 stops
    // at the maximum of 40. In training a loss is ignored, while a gain still counts: 3 + 5 = 8.
    uint32_t expected;
  } cases[] = {{0, 3, -5, 0}, {0, 3, 100, 40}, {1, 3, -5, 3}, {1, 3, 5, 8}};
  for (const auto& c : cases) {
    TrainingFlag = c.training;
    weapon->durability = c.from;
    EXPECT_EQ(weapon->AddDurability(c.amount), c.expected);
  }
  // The flag is a global and the last case leaves it at 1, so it is put back before the rest of
  // the test.
  TrainingFlag = 0;
  weapon->price = 1000;
  weapon->durability = 30;
  EXPECT_EQ(weapon->GetRepairPrice(), 26);
  weapon->durability = 40;
  // A full item still costs 1, so a price of 0 cannot be taken as the sign that nothing needs
  // repair.
  EXPECT_EQ(weapon->GetRepairPrice(), 1);
  weapon->maxDurability = 0;
  weapon->durability = 0;
  EXPECT_EQ(weapon->GetRepairPrice(), 1) << "nothing to repair, no division by zero";
  EXPECT_FLOAT_EQ(weapon->GetDurabilityRatio(), 1.0f);
}

TEST_F(ItemValuesTest, SerialsCountOnSkippingZeroAndFiledNumbers) {
  SetItemSerialCounterForTesting(0xFFFFFFFD);
  smart_ptr<TItem> first(new TItem);
  EXPECT_EQ(first->serial, 0xFFFFFFFEu);
  // Filing makes this serial known to the manager, which the constructor consults when it picks
  // the next number.
  items.FileItem(first);
  SetItemSerialCounterForTesting(0xFFFFFFFD);
  smart_ptr<TItem> second(new TItem);
  EXPECT_EQ(second->serial, 0xFFFFFFFFu) << "the filed number is skipped";
  // The counter wraps from 0xFFFFFFFF to 0, which is passed over, so 1 comes next.
  smart_ptr<TItem> third(new TItem);
  EXPECT_EQ(third->serial, 1u) << "0 is never a serial";
}

TEST_F(ItemValuesTest, SaveBlockCarriesItsSocketItemsAndReloadsUnderNewSerials) {
  AddStartingRows();
  files[vorn_tools::ItemTable::Skill].push_back(Row(6101, "skill"));
  files[vorn_tools::ItemTable::Buildup].push_back(Row(5001, "stone"));
  // The tables give a manager with records, so the rest of the test uses loaded and not the
  // fixture's items.
  TItemManager& loaded = LoadTablesOnly();
  smart_ptr<TItem> weapon = loaded.CreateItem(4100);
  smart_ptr<TItem> skill = loaded.CreateItem(6101);
  smart_ptr<TItem> stone = loaded.CreateItem(5001);
  skill->params[1] = 3;
  stone->params[0] = 4;
  weapon->sockets[2] = 1;
  weapon->socketSerials[2] = skill->serial;
  weapon->lowerSockets[0] = 1;
  weapon->lowerSocketSerials[0] = stone->serial;
  weapon->params[17] = -2;
  vornSDK::Common::CMemoryStream out = SaveStream();
  weapon->Save(out);
  const uint32_t block = 100;
  // One block for the weapon and one for each of its two socket items, which are written along
  // with their host.
  ASSERT_EQ(out.GetSize(), 3 * block);
  vorn_tools::SavedItem expected;
  expected.id = 4100;
  expected.maxDurability = expected.durability = 40;
  expected.baseValue = 10;
  expected.upperOpen = {0, 0, 1, 0, 0};
  expected.lowerOpen = {1, 0, 0, 0, 0};
  expected.upper[2] = {vorn_tools::SavedItem{}};
  expected.upper[2][0].id = 6101;
  expected.upper[2][0].params[1] = 3;
  expected.lower[0] = {vorn_tools::SavedItem{}};
  expected.lower[0][0].id = 5001;
  expected.lower[0][0].params[0] = 4;
  expected.params[17] = -2;
  const vorn_tools::Bytes written = Contents(out);
  vorn_tools::Bytes want = vorn_tools::ItemBlock(expected);
  // The socket serials are the host's own; compare all else.
  for (std::size_t i = 24; i < 64; ++i) want[i] = written[i];
  // The 40 bytes taken over from the output are ten four-byte serials, five upper and five lower.
  // Only the host's block is treated so; the blocks of the skill and the stone are compared whole.
  EXPECT_EQ(written, want);

  Rewind(out);
  smart_ptr<TItem> back = loaded.LoadItem(out);
  EXPECT_NE(back->serial, weapon->serial);
  EXPECT_EQ(back->name, "weapon") << "the record's data is set up again";
  // The loaded weapon's socket must hold the new skill's serial. The old skill is still filed, so
  // a serial kept from the save would find the wrong item.
  const smart_ptr<TItem> newSkill = loaded.GetItem(back->socketSerials[2]);
  ASSERT_TRUE(newSkill);
  EXPECT_NE(newSkill->serial, skill->serial);
  EXPECT_EQ(newSkill->itemId, 6101u);
  // The weapon has no strength of its own, so the 4 comes from the reloaded stone through its
  // relinked lower socket.
  EXPECT_EQ(back->GetStr(), 4);
  EXPECT_EQ(back->params[17], -2);
}

TEST_F(ItemValuesTest, SocketItemsNestedPastEightLevelsAreRefused) {
  TItemRecord record;
  record.itemId = 4100;
  // A record filed by hand is enough for loading, so this test needs no tables.
  items.FileRecord(record);
  // Each level's first upper socket holds the next item.
  const auto nested = [](int depth) {
    vorn_tools::SavedItem item{4100};
    // Wraps the item depth - 1 times, so the result has depth levels with the outermost counted:
    // nested(8) is the deepest that loads and nested(9) the first that does not.
    for (int level = 1; level < depth; ++level) {
      vorn_tools::SavedItem host{4100};
      host.upperOpen[0] = 1;
      host.upper[0] = {item};
      item = host;
    }
    return vorn_tools::ItemBlock(item);
  };
  auto eight = vorn_test::MemoryStreamOf(nested(8));
  EXPECT_EQ(vorn_test::ExceptionText([&] { items.LoadItem(eight); }), "no exception");
  auto nine = vorn_test::MemoryStreamOf(nested(9));
  EXPECT_THAT(vorn_test::ExceptionText([&] { items.LoadItem(nine); }), ::testing::HasSubstr("nested deeper than 8"));
  auto images = vorn_test::MemoryStreamOf(nested(9));
  // Reading images has the same limit as loading items, so a save block cannot get past it by the
  // import path.
  EXPECT_THAT(vorn_test::ExceptionText([&] { TItemManager::ReadItemImage(images); }),
              ::testing::HasSubstr("nested deeper than 8"));
  auto again = vorn_test::MemoryStreamOf(nested(8));
  // The refused loads above left by an exception. A depth count not taken back on the way out
  // would make these eight levels fail too.
  EXPECT_EQ(vorn_test::ExceptionText([&] { items.LoadItem(again); }), "no exception") << "the depth unwinds";
}

}  // namespace
}  // namespace item_test
