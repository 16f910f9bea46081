// Selling: the source menu, the item list by kind with its two sources, the
// storage list by category with its strip, the item view with its scrolling,
// pages and socket view, the refusal of a worn item, the price question and
// the sale into the shop's stock.
#include <algorithm>

#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "Status/TStatusManager.h"
#include "shop_menu_fixture.h"

namespace shop_menu_test {
namespace {

constexpr uint32_t Sword = 3200;  // sells for 90
constexpr uint32_t Ring = 4103;
constexpr uint32_t Bread = 1, Stone = 5001, Key = 9001, Drill = 5101;

// Reads 1 for an arrow that is shown and 0 for a hidden one; the tests use it to tell whether
// there is more in that direction.
float ArrowAlpha(size_t arrow) { return GetInterfaceManager()->arrowMarkers[arrow].opacity; }

// In the "item" list a window's extra value is the item's serial, while in the "sell" menu it is a
// kind mask. The serials come in the order of the rows on screen.
std::vector<uint32_t> RowSerials() {
  std::vector<uint32_t> serials;
  for (const TMenuWindow& w : *GetInterfaceManager()->GetWindowList("item")) serials.push_back(w.extra);
  return serials;
}

// Joins the glyphs of the strip into one string: the left, middle and right names in turn, the
// middle one being the current page.
std::string StripText() {
  std::string text;
  for (const TMenuText& glyph : *GetInterfaceManager()->GetTextList("select")) text += glyph.text;
  return text;
}

class SellingTest : public ShopMenuTest {
 protected:
  // Bag and storage are emptied after the base SetUp, which starts the game, so that the lists
  // hold only what a test adds.
  void SetUp() override {
    ShopMenuTest::SetUp();
    EmptyBag();
    EmptyStorage();
  }
  // From the sell list into the item view.
  void View() {
    // Needs a list with at least one item, since confirm on an empty list does nothing. The assert
    // leaves only this helper, not the calling test.
    Press(Confirm);
    ASSERT_EQ(Menu().GetState(), &TShopMenu::SellItemInput);
  }
};

TEST_F(SellingTest, TheSourceMenuOffersFiveRowsAndStorageLeadsToTheStorageList) {
  Open(1);
  Frame();
  Settle();
  Press(Down);
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SellMenuInput);
  std::vector<uint32_t> payloads;
  for (const TMenuWindow& w : *GetInterfaceManager()->GetWindowList("sell")) payloads.push_back(w.extra);
  EXPECT_EQ(payloads, (std::vector<uint32_t>{0x8, 0x10, 0x20, 0x103, 0}));
  EXPECT_EQ(Windows("loot")[3].x, 0.0f) << "売る is the heading";
  EXPECT_EQ(Windows("loot")[3].y, 32.0f);
  TakeRequestedSe();
  Press(Up);
  EXPECT_EQ(Menu().cursorRow, 0);
  // Five presses for four moves: the cursor goes from 0 to 4 and the fifth stays there. With the
  // Up at row 0 that makes six presses but only four sounds.
  for (int k = 0; k < 5; ++k) Press(Down);
  EXPECT_EQ(Menu().cursorRow, 4);
  EXPECT_EQ(TakeRequestedSe(), (std::vector<uint32_t>{4, 4, 4, 4})) << "silent at both ends";
  Press(Confirm);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellStorageListInput);
  EXPECT_EQ(Menu().storageListFlag, 1);
  Press(Cancel);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellMenuInput);
  EXPECT_EQ(Menu().cursorRow, 4) << "back on 倉　庫";
  EXPECT_EQ(Menu().storageListFlag, 0);
  Press(Cancel);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::TopMenuInput);
  EXPECT_EQ(Menu().cursorRow, 1);
  EXPECT_EQ(Windows("loot")[3].y, 128.0f);
}

TEST_F(SellingTest, TheBagRowListsItemsReinforcementsAndDrillsButNoKeys) {
  ToBag(Key, 1);
  // The drill is added first and listed last, so the expected rows show that the list does not
  // simply follow the order of arrival.
  const uint32_t drill = ToBag(Drill, 1)[0], bread = ToBag(Bread, 1)[0], stone = ToBag(Stone, 1)[0];
  OpenSellSource(2, 3);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SellListInput);
  EXPECT_EQ(Menu().kindMask, 0x103u);
  EXPECT_EQ(RowSerials(), (std::vector<uint32_t>{bread, stone, drill}));
  // With only two sources the same name stands on both sides of the current one.
  EXPECT_EQ(StripText(), "倉　庫所持品倉　庫");
  EXPECT_NE(Texts("item")[0].text.find("    5ベル"), std::string::npos) << "the sell price";
}

TEST_F(SellingTest, AnEmptyWeaponsPageIgnoresConfirmAndATurnShowsStorage) {
  const uint32_t stored = ToStorage(Sword, 1)[0];
  OpenSellSource(1, 0);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SellListInput);
  EXPECT_TRUE(RowSerials().empty());
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::DownArrow), 0.0f);
  TakeRequestedSe();
  Press(Confirm);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellListInput);
  EXPECT_TRUE(TakeRequestedSe().empty());
  // In the sell list cursorRow is the source, 0 for the bag and 1 for storage, and not a line of
  // the list.
  Press(Left);
  EXPECT_EQ(Menu().cursorRow, 1) << "storage";
  EXPECT_EQ(RowSerials(), std::vector<uint32_t>{stored});
  EXPECT_EQ(StripText(), "所持品倉　庫所持品");
}

TEST_F(SellingTest, EachSourceKeepsItsFirstIndexUntilTheListCloses) {
  // Ten items against eight visible rows leave two steps of scrolling, so firstIndex ends at 10 -
  // 8 = 2 and the down arrow goes out.
  ToBag(Bread, 10);
  ToStorage(Bread, 2);
  OpenSellSource(2, 3);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::DownArrow), 1.0f);
  Press(Down);
  Press(Down);
  EXPECT_EQ(Menu().firstIndex, 2u);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::DownArrow), 0.0f);
  TakeRequestedSe();
  Press(Down);
  EXPECT_TRUE(TakeRequestedSe().empty()) << "the end";
  Press(Right);
  EXPECT_EQ(RowSerials().size(), 2u);
  // The second turn comes back to the bag, because the two sources form a ring.
  Press(Right);
  EXPECT_EQ(Menu().cursorRow, 0);
  EXPECT_EQ(Menu().firstIndex, 2u) << "the bag from its third entry";
  EXPECT_EQ(RowSerials().size(), 8u);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::UpArrow), 1.0f);
  // Closing the list forgets both indices. The cursor is still on the same source row, so a single
  // confirm opens it again.
  Press(Cancel);
  Press(Confirm);
  EXPECT_EQ(Menu().firstIndex, 0u);
  EXPECT_EQ(Menu().storageFirstIndex, 0u);
  EXPECT_EQ(Menu().cursorRow, 0) << "on the bag";
}

TEST_F(SellingTest, TheCategoryStripTurnsRoundItsRingAndLeavesAFourGlyphWordItsOwnPlaces) {
  OpenSellSource(1, 4);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SellStorageListInput);
  const std::string opened = StripText();
  EXPECT_EQ(opened, "防　具アイテム強　化");
  // The masks met on five turns to the right from アイテム, whose own 0x1 comes last and closes the
  // ring.
  const uint32_t masks[] = {0x102, 0x8, 0x10, 0x20, 0x1};
  for (uint32_t mask : masks) {
    Press(Right);
    EXPECT_EQ(Menu().kindMask, mask);
  }
  EXPECT_EQ(StripText(), opened);
  Press(Left);
  EXPECT_EQ(StripText(), "指　輪防　具アイテム");
  EXPECT_EQ(Menu().kindMask, 0x20u);
  Press(Right);
  Press(Right);
  // アイテム in the left slot after a turn to the right.
  const std::vector<Row> glyphs = Texts("select");
  ASSERT_GE(glyphs.size(), 4u);
  // The four glyphs stand 12 apart and brighten toward the middle of the strip. They are the first
  // four entries of the list, since the left name is written first.
  const float xs[] = {262, 274, 286, 298}, alphas[] = {0.3f, 0.3f, 0.4f, 0.5f};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(glyphs[k].x, xs[k]) << k;
    EXPECT_FLOAT_EQ(glyphs[k].alpha, alphas[k]) << k;
  }
}

TEST_F(SellingTest, TheViewScrollsOneRowAtATimeFromTheLastRowAndTheFirst) {
  const std::vector<uint32_t> breads = ToBag(Bread, 8);
  OpenSellSource(2, 3);
  View();
  EXPECT_EQ(Windows("item")[0].x, 262.0f) << "the list stays";
  // Seven presses bring the cursor from row 0 to row 7; only from there does another Down have to
  // scroll.
  for (int k = 0; k < 7; ++k) Press(Down);
  TakeRequestedSe();
  Press(Down);
  EXPECT_TRUE(TakeRequestedSe().empty()) << "eight items: no 9th";
  EXPECT_EQ(Menu().firstIndex, 0u);
  Press(Cancel);
  // Added while the view is closed, so the view opened next already counts nine items.
  const uint32_t ninth = ToBag(Bread, 1)[0];
  View();
  for (int k = 0; k < 7; ++k) Press(Down);
  // Single frames instead of Press, which would settle past the slide. After these two, one of the
  // three steps is done: 178 - 5.33 = 172.67.
  Frame(Down);
  Frame();
  EXPECT_FLOAT_EQ(Windows("item")[1].y, 178.0f - 16.0f / 3.0f) << "rows move up 16 in 3 frames";
  Settle();
  Frame();
  EXPECT_EQ(Menu().firstIndex, 1u);
  EXPECT_EQ(RowSerials().size(), 8u);
  EXPECT_EQ(RowSerials()[7], ninth);
  EXPECT_EQ(Windows("item")[7].alpha, 1.0f);
  EXPECT_EQ(Menu().selectedSerial, ninth);
  // Seven presses walk the cursor back up to row 0 without scrolling; the eighth, below, brings in
  // the item above.
  for (int k = 0; k < 7; ++k) Press(Up);
  Press(Up);
  EXPECT_EQ(Menu().firstIndex, 0u);
  EXPECT_EQ(RowSerials()[0], breads[0]) << "the item above enters";
  EXPECT_EQ(Windows("item")[0].alpha, 1.0f);
  EXPECT_FLOAT_EQ(Windows("item")[1].alpha, 0.3f);
}

TEST_F(SellingTest, EquipmentTurnsItsDetailPagesAndOpensTheSocketView) {
  ToBag(Sword, 2);
  OpenSellSource(1, 0);
  View();
  EXPECT_EQ(Windows("item")[0].x, 70.0f) << "the left-hand layout";
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::RightArrow), 1.0f);
  EXPECT_FALSE(GetInterfaceManager()->GetWindowList("hole")->empty());
  // The pages run from 0 to 2, so two turns reach the last one, where the right arrow goes out.
  for (uint16_t page : {1, 2}) {
    Press(NextView);
    EXPECT_EQ(Menu().detailPage, page);
    EXPECT_EQ(ArrowAlpha(TInterfaceManager::LeftArrow), 1.0f);
  }
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::RightArrow), 0.0f);
  // Right, unlike NextView, leaves the detail pages for the socket cells.
  Press(Right);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SellSocketViewInput);
  Press(Right);
  EXPECT_EQ(Menu().socketCell, 1);
  Press(Left);
  TakeRequestedSe();
  // From cell 0 a further Left leaves the socket view, with the cursor's sound 4.
  Press(Left);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{4});
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellItemInput);
  Press(Cancel);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellListInput);
  EXPECT_EQ(Windows("item")[0].x, 262.0f);
  EXPECT_EQ(Texts("sell")[0].alpha, 1.0f) << "the source menu back with 武　器 lit";
  EXPECT_EQ(Texts("sell")[1].alpha, 0.5f);
}

TEST_F(SellingTest, TheWornWeaponIsRefusedForTwentyFramesAndNothingChanges) {
  const uint32_t worn = ToBag(Sword, 1)[0];
  GetItemManager()->SetEquipped(TItem::KindWeapon, 0, GetItemManager()->GetItem(worn));
  // Starting from nothing, any payment for the refused sword would show in the check at the end.
  Money(0);
  OpenSellSource(1, 0);
  View();
  Frame(Confirm);
  int frames = 0;
  // Frames are run singly to count them. The confirm frame is not in the count, and the limit of
  // 100 turns a refusal that never ends into a failed comparison.
  for (; frames < 100 && Menu().GetState() != &TShopMenu::SellCancel; ++frames) Frame();
  EXPECT_EQ(frames, 21);
  EXPECT_EQ(MessageLine(0), "装備中のアイテムは売れません。");
  Settle();
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellItemInput);
  EXPECT_TRUE(GetItemManager()->IsInBag(worn));
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 0u);
}

TEST_F(SellingTest, ASaleMovesTheItemItselfIntoTheStockAndPaysUpToTheCap) {
  TShopRecord& shop = *GetShopManager()->GetShop(3);
  shop.ClearStock();
  const uint32_t sword = ToBag(Sword, 1)[0];
  // Only this item's sell price is changed. 999000 + 5000 would be 1004000, so the payment is cut
  // at 999999.
  Item(sword).sellPrice = 5000;
  Money(999000);
  OpenSellSource(3, 0);
  View();
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SellYesInput);
  EXPECT_EQ(MessageLine(0), "ショートソードは5000ベルですがよろしいですか？");
  Press(Confirm);
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 999999u);
  EXPECT_FALSE(GetItemManager()->IsInBag(sword));
  EXPECT_EQ(shop.GetStock().count(sword), 1u) << "the same serial";
  EXPECT_EQ(Texts("loot")[1].text, "所持金 999999ベル");
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellListInput) << "the only item: back to the list";
  // The first cancel leaves the list for the source menu, the second goes to the top menu with the
  // cursor on 売る, one row below 買う.
  Press(Cancel);
  Press(Cancel);
  // Bought back at its buy price.
  Press(Up);
  Press(Confirm);
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::StockListInput);
  Press(Confirm);
  Press(Confirm);
  EXPECT_TRUE(GetItemManager()->IsInBag(sword));
  // The buy price is still 180, untouched by the raised sell price, which leaves 999819.
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 999999u - 180u);
}

TEST_F(SellingTest, ANamelessItemsQuestionStartsWithItsPriceAndNoKeepsIt) {
  const uint32_t bread = ToBag(Bread, 1)[0];
  // The question is the name followed by a fixed text, so without a name it begins at the
  // particle.
  Item(bread).name.clear();
  OpenSellSource(2, 3);
  View();
  Press(Confirm);
  EXPECT_EQ(MessageLine(0), "は5ベルですがよろしいですか？");
  Press(Down);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellNoInput);
  Press(Confirm);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellItemInput);
  EXPECT_TRUE(GetItemManager()->IsInBag(bread));
}

TEST_F(SellingTest, ASaleIntoAFullStockPaysAndDeletesTheItem) {
  // Thirty entries fill the stock, so the sword that is sold finds no place in it.
  Stock(1, Sword, 30);
  const uint32_t sword = ToBag(Sword, 1)[0];
  Money(0);
  OpenSellSource(1, 0);
  View();
  Press(Confirm);
  Press(Confirm);
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 90u);
  EXPECT_FALSE(GetItemManager()->IsInBag(sword));
  EXPECT_EQ(GetShopManager()->GetShop(1)->GetStock().count(sword), 0u);
  EXPECT_FALSE(GetItemManager()->GetItem(sword)) << "not left filed with no holder";
}

TEST_F(SellingTest, ASaleAtTheScrolledEndScrollsBackAndKeepsTheCursorOnTheNextItem) {
  const std::vector<uint32_t> breads = ToBag(Bread, 9);
  OpenSellSource(2, 3);
  View();
  // Seven presses reach row 7 and the eighth scrolls, so the rows show breads 1 to 8. Four Ups
  // then put the cursor on row 3, which is breads[4].
  for (int k = 0; k < 8; ++k) Press(Down);
  ASSERT_EQ(Menu().firstIndex, 1u);
  for (int k = 0; k < 4; ++k) Press(Up);
  ASSERT_EQ(Menu().cursorRow, 3);
  Press(Confirm);
  Press(Confirm);
  // Eight items remain and fit on the screen, so the list returns to index 0. The next item,
  // breads[5], is now fifth in it, hence row 4.
  EXPECT_EQ(Menu().firstIndex, 0u) << "index - 1";
  EXPECT_EQ(Menu().cursorRow, 4);
  EXPECT_EQ(Menu().selectedSerial, breads[5]) << "the item below the sold one";
  // Three presses lead to row 7 and breads[8], the last item. Its sale leaves seven rows, and the
  // cursor steps back to row 6.
  for (int k = 0; k < 3; ++k) Press(Down);
  Press(Confirm);
  Press(Confirm);
  EXPECT_EQ(Menu().cursorRow, 6) << "the last sold: the one above";
  EXPECT_EQ(RowSerials().size(), 7u);
}

TEST_F(SellingTest, ConfirmWinsOverCancelAndTheYesStateWaitsForTheQuestion) {
  const uint32_t bread = ToBag(Bread, 2)[0];
  OpenSellSource(2, 3);
  View();
  Press(Confirm | Cancel);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SellYesInput);
  Press(Cancel);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellItemInput);
  Frame(Confirm);
  // Four frames after the confirm the menu is already in its yes state while the question is still
  // being typed, which Press would have waited out.
  for (int k = 0; k < 4; ++k) Frame();
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SellYesInput);
  ASSERT_TRUE(GetMessageWindow()->HasCommands()) << "still typing";
  // Neither key may count while text is queued: a confirm taken here would sell the bread, and a
  // Down would move to the no state.
  Frame(Confirm);
  Frame(Down);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellYesInput) << "keys ignored";
  Settle();
  Press(Down);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SellNoInput);
  Press(Up);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SellYesInput);
  EXPECT_TRUE(GetItemManager()->IsInBag(bread));
}

}  // namespace
}  // namespace shop_menu_test
