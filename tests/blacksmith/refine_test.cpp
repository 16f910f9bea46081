// Refining: the refusals, the exchange with its by-product round across a
// save, an equipped item, the storage page's step back, the bag page's own
// scroll and a result of another kind.
#include <algorithm>

#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "GameData/SaveFile.h"
#include "Interface/TInterfaceManager.h"
#include "blacksmith_fixture.h"

namespace blacksmith_test {
namespace {

constexpr uint32_t CopperRing = 4103, SilverRing = 4104, GuardStone = 5002;
constexpr uint32_t Dagger = 3000, PowerStone = 5001;

// The by-products in the bag, oldest first.
std::vector<uint32_t> ByProducts() {
  std::vector<uint32_t> ids;
  for (const auto& [serial, item] : GetItemManager()->GetBag()) {
    // Both ends belong to the range, the five by-products 8001 to 8005.
    if (item->itemId >= 8001 && item->itemId <= 8005) ids.push_back(item->itemId);
  }
  // The order is that in which GetBag is walked, and the test of the round compares it item by
  // item.
  return ids;
}

// First a bag with nothing to refine, which never leaves the list, then a ring that costs 300 with
// 299 in hand, which gets as far as the choice and is refused there.
TEST_F(BlackSmithTest, RefineRefusesAnEmptyPageAndAPriceTheMoneyDoesNotReach) {
  NoItems();
  InBag(3200);  // no materials: nothing to refine
  OpenRefineList();
  Frame(Confirm);
  EXPECT_EQ(Menu().GetState(), &TBlackSmithMenu::BrowseRefineList);
  EXPECT_EQ(MessageLines()[0], "道具袋に武器生成が可能な物はないようだな。");

  const TItemManager::ItemPtr ring = WithMaterial(InBag(CopperRing), GuardStone);
  SetMoney(299);
  OpenRefineChoice();
  ASSERT_EQ(Menu().GetState(), &TBlackSmithMenu::ChooseRefineItem);
  // The tail is cut by bytes: five for the padded number and two for each of the two kana make 9.
  // Kana of three bytes would need another count.
  EXPECT_EQ(Texts("createselect")[0].text.substr(Texts("createselect")[0].text.size() - 9), "  300ベル");
  Frame(Confirm);
  bool refused = false;
  int moving = 0;
  for (int frame = 1; frame <= 30; ++frame) {
    Frame();
    // Remembers that the words were seen at some point, as they may be gone again by the last of
    // the 30 frames.
    refused = refused || GetMessageWindow()->lines[0] == "ベルが足りないようだねぇ。";
    // Ends up holding the last frame with a move pending, not the number of such frames.
    if (Menu().MovesPending()) moving = frame;
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(moving, 22) << "the panel is back 20 frames on, after its 3 steps";
  EXPECT_EQ(Menu().GetState(), &TBlackSmithMenu::ChooseRefineItem);
  EXPECT_EQ(Money(), 299u);
  EXPECT_TRUE(GetItemManager()->IsInBag(ring->serial));
}

// The flag picks the next by-product and runs from 0 to 4. Six refines therefore give 8001 to 8005
// and 8001 again, and leave the flag at 1.
TEST_F(BlackSmithTest, TheByProductsGoRoundTheFiveAcrossASave) {
  NoItems();
  for (int k = 0; k < 6; ++k) WithMaterial(InBag(CopperRing), GuardStone);
  SetMoney(10000);
  GetEventManager()->SetGlobalFlag(TBlackSmithMenu::ByProductFlag, 0);
  for (int refine = 1; refine <= 6; ++refine) {
    SCOPED_TRACE(refine);
    OpenRefineChoice();
    RefineLitRow();
    if (refine == 2) {
      menu.reset();
      SaveGame();
      NoItems();
      // Sets the flag to a value the save does not hold. Without a real load the third refine
      // would continue from 4 instead of 2, and the order checked at the end would break.
      GetEventManager()->SetGlobalFlag(TBlackSmithMenu::ByProductFlag, 4);
      ASSERT_TRUE(LoadGame()) << game->Log();
    }
  }
  EXPECT_EQ(ByProducts(), (std::vector<uint32_t>{8001, 8002, 8003, 8004, 8005, 8001}));
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(TBlackSmithMenu::ByProductFlag), 1);
  EXPECT_EQ(Money(), 10000u - 6 * 300u);
  size_t silver = 0;
  for (const auto& [serial, item] : GetItemManager()->GetBag()) silver += item->itemId == SilverRing ? 1 : 0;
  EXPECT_EQ(silver, 6u);
}

// The first half refines a worn ring, which must leave both its slot and the item table. The
// second takes one of nine stored rings away while the page is scrolled.
TEST_F(BlackSmithTest, AnEquippedRingIsTakenOffAndAStoragePageOfEightStepsBack) {
  NoItems();
  TItemManager& items = *GetItemManager();
  const TItemManager::ItemPtr worn = WithMaterial(InBag(CopperRing), GuardStone);
  items.SetEquipped(TItem::KindRing, 0, worn);
  std::vector<uint32_t> stored;
  for (int k = 0; k < 9; ++k) stored.push_back(WithMaterial(InStorage(CopperRing), GuardStone)->serial);
  SetMoney(10000);

  OpenRefineChoice();
  RefineLitRow();
  EXPECT_FALSE(items.GetEquipped(TItem::KindRing, 0));
  EXPECT_FALSE(items.GetItem(worn->serial));
  bool resultInBag = false;
  for (const auto& [serial, item] : items.GetBag()) resultInBag = resultInBag || item->itemId == SilverRing;
  EXPECT_TRUE(resultInBag);

  OpenRefineChoice(true);
  for (int k = 0; k < 8; ++k) Press(Down);
  ASSERT_EQ(Menu().listTop, 1u) << "exactly 8 from the top";
  // The eighth press down had moved the page to 1 with the cursor on row 7. Four presses up move
  // only the cursor, to row 3, so entry 1 + 3 = 4 is lit.
  for (int k = 0; k < 4; ++k) Press(Up);
  Frame();
  ASSERT_EQ(Menu().cursor, 3);
  ASSERT_EQ(Menu().itemSerial, stored[4]);
  RefineLitRow();
  EXPECT_EQ(Menu().GetState(), &TBlackSmithMenu::ChooseRefineItem);
  // Eight rings are left, which fill a page from entry 0; staying at 1 would leave the last row
  // empty. The cursor keeps row 3 and so now lights entry 3.
  EXPECT_EQ(Menu().listTop, 0u);
  EXPECT_EQ(Menu().cursor, 3);
  EXPECT_EQ(Menu().itemSerial, stored[3]);
  EXPECT_FALSE(items.GetItem(stored[4]));
  EXPECT_EQ(Windows("createselect").size(), 8u);
}

TEST_F(BlackSmithTest, TheBagPageScrollsToItsTenthItemAndAResultWithoutRoomGoesToStorage) {
  NoItems();
  TItemManager& items = *GetItemManager();
  std::vector<uint32_t> bag;
  for (int k = 0; k < 5; ++k) bag.push_back(WithMaterial(InBag(Dagger), PowerStone)->serial);
  // Two kinds are mixed because eight rings already fill their pocket, so ten rings would not fit
  // in the bag.
  for (int k = 0; k < 5; ++k) bag.push_back(WithMaterial(InBag(CopperRing), GuardStone)->serial);
  SetMoney(10000);
  OpenRefineChoice();
  for (int k = 0; k < 9; ++k) Press(Down);
  Frame();  // the row that came in is lit
  // Nine presses are seven rows and two scrolls, so the tenth item is 2 + 7 = 9 counted from 0.
  EXPECT_EQ(Menu().bagTop, 2u);
  ASSERT_EQ(Menu().itemSerial, bag[9]);
  RefineLitRow();
  EXPECT_FALSE(items.GetItem(bag[9])) << "the chosen row's item was refined";
  for (int k = 0; k < 9; ++k) EXPECT_TRUE(items.GetItem(bag[k])) << k;
  // Nine refinable items remain, and the last page of eight then starts at 1.
  EXPECT_EQ(Menu().bagTop, 1u);

  // A ring made of a weapon while the ring pocket is full.
  NoItems();
  TCreateWeponRecord recipe;
  recipe.baseId = 3200;
  recipe.resultId = CopperRing;
  recipe.price = 1;
  recipe.materials[0] = PowerStone;
  // The recipe turns a weapon into a ring, so the room the sword leaves is in another pocket than
  // the one the result needs.
  items.AddRecipe(recipe);
  const TItemManager::ItemPtr sword = WithMaterial(InBag(3200), PowerStone);
  for (int k = 0; k < 8; ++k) InBag(SilverRing);
  OpenRefineChoice();
  ASSERT_EQ(Menu().itemSerial, sword->serial);
  RefineLitRow();
  EXPECT_FALSE(items.GetItem(sword->serial));
  // NoItems ran before this part, so the single entry in storage can only be the result.
  ASSERT_EQ(items.GetStorage().size(), 1u);
  EXPECT_EQ(items.GetStorage().begin()->second->itemId, CopperRing);
  EXPECT_NE(game->Log().find("went to storage"), std::string::npos);
}

}  // namespace
}  // namespace blacksmith_test
