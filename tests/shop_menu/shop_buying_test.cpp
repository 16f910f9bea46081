// Buying: the categories with the clerk's sold-out line, the stock list with
// its scrolling and the socket view, the refusals, the price and storage
// questions, and the purchase with the gap closing in the list.
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "Status/TStatusManager.h"
#include "shop_menu_fixture.h"

namespace shop_menu_test {
namespace {

constexpr uint32_t Sword = 3200;  // 180 ベル
constexpr uint32_t Stone = 5001;  // 100 ベル

// The opacity of one arrow marker: 1 while there is more to see in its direction, 0 when there
// isn't.
float ArrowAlpha(size_t arrow) { return GetInterfaceManager()->arrowMarkers[arrow].opacity; }

// Only the second category has stock, so the first must be refused without leaving the menu. The
// second then opens, and cancelling leads back one level at a time.
TEST_F(ShopMenuTest, TheCategoriesAreTheShopsAndASoldOutOneGetsTheClerksLineOnceEachTime) {
  Stock(2, {Stone});
  Open(2);
  Frame();
  Settle();
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::BuyMenuInput);
  const std::vector<Row> rows = Texts("buy");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, "アイテム");
  EXPECT_EQ(rows[1].text, "強　化");
  EXPECT_EQ(Windows("buy")[1].y, 128.0f);
  // Twice, because the line has to be said again on a new try, but in place of the old one: the
  // second line of the window stays empty.
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time);
    // Takes away the sounds asked for so far, so that the next call returns just those of this
    // press.
    TakeRequestedSe();
    Press(Confirm);
    EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{2});
    EXPECT_EQ(Menu().GetState(), &TShopMenu::BuyMenuInput);
    EXPECT_EQ(MessageLine(0), "それは品切れですね～。");
    EXPECT_EQ(MessageLine(1), "") << "once";
  }
  Press(Down);
  Press(Confirm);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::StockListInput) << "the stones are in stock";
  Press(Cancel);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::BuyMenuInput);
  EXPECT_EQ(Menu().cursorRow, 1) << "back on the category it chose";
  Press(Cancel);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::TopMenuInput);
  EXPECT_EQ(Menu().cursorRow, 0);
  EXPECT_EQ(Windows("loot")[2].y, 96.0f) << "買う back in its place";
}

// Nine entries on eight rows leave one step of scrolling. The test goes to the end and back, then
// through the detail pages and into the socket view, which the swords have as equipment.
TEST_F(ShopMenuTest, NineEntriesScrollOneAtATimeWithTheArrowsAndEquipmentOpensTheSocketView) {
  const std::vector<uint32_t> serials = Stock(1, Sword, 9);
  OpenCategory(1, TItem::KindWeapon);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::StockListInput);
  EXPECT_EQ(Texts("item").size(), 8u);
  EXPECT_EQ(Windows("item")[0].x, 70.0f) << "the left-hand layout";
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::DownArrow), 1.0f);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::UpArrow), 0.0f);
  // Seven presses move the cursor from row 0 to row 7 without scrolling.
  for (int k = 0; k < 7; ++k) Press(Down);
  EXPECT_EQ(Menu().cursorRow, 7);
  EXPECT_EQ(Menu().firstIndex, 0u);
  // The cursor is on the last row, so the list moves under it: first index 1 plus row 7 selects
  // the ninth serial, serials[8].
  Press(Down);
  EXPECT_EQ(Menu().firstIndex, 1u) << "one scroll";
  EXPECT_EQ(Menu().cursorRow, 7);
  EXPECT_EQ(Menu().selectedSerial, serials[8]);
  EXPECT_EQ(Texts("item").size(), 8u) << "the line that left is gone";
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::UpArrow), 1.0f);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::DownArrow), 0.0f);
  Press(Down);
  EXPECT_EQ(Menu().firstIndex, 1u) << "the end";
  // The cursor first climbs back to row 0; the press after this loop is the one that scrolls.
  for (int k = 0; k < 7; ++k) Press(Up);
  Press(Up);
  EXPECT_EQ(Menu().firstIndex, 0u) << "back";
  EXPECT_EQ(Menu().cursorRow, 0);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::UpArrow), 0.0f);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::DownArrow), 1.0f);

  Press(NextView);
  EXPECT_EQ(Menu().detailPage, 1);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::LeftArrow), 1.0f);
  Press(PreviousView);
  EXPECT_EQ(Menu().detailPage, 0);
  TakeRequestedSe();
  Press(Right);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{4});
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SocketViewInput);
  // A reference, so the checks after later presses read the marker as it is by then.
  const TArrowMarker& point = GetInterfaceManager()->arrowMarkers[TInterfaceManager::PointArrow];
  EXPECT_EQ(point.x, 395.0f);
  EXPECT_EQ(point.y, 192.0f);
  EXPECT_FLOAT_EQ(point.opacity, 0.3f);
  Press(Confirm);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::SocketViewInput) << "confirm does nothing here";
  Press(Down);
  // Five cells make a row, so one step down goes from cell 0 to cell 5, and the marker moves 32
  // pixels, from 192 to 224.
  EXPECT_EQ(Menu().socketCell, 5);
  EXPECT_EQ(point.y, 224.0f);
  // Cell 5 begins the second row. Left from there leaves the view and doesn't step back to cell 4.
  Press(Left);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::StockListInput) << "left on the first column leaves";
  EXPECT_EQ(point.opacity, 0.0f);
}

// The sword costs 180. With 179 the refusal shows for a while and the list returns with the money
// untouched; with 180 the purchase goes through and leaves 0.
TEST_F(ShopMenuTest, TooLittleMoneyIsRefusedForTwentyFramesAndExactlyEnoughBuysLeavingNothing) {
  const uint32_t sword = Stock(1, {Sword})[0];
  Money(179);
  OpenCategory(1, TItem::KindWeapon);
  // A single frame with the button, so that the refusal is caught at its start and its length can
  // be counted.
  Frame(Confirm);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::BuyConfirm);
  Frame();
  int frames = 0;
  // The limit of 100 ends the loop if the refusal never does; the count below then fails.
  while (Menu().GetState() == &TShopMenu::BuyConfirm && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(MessageLine(0), "ベルが足りないようだねぇ。");
  Settle();
  EXPECT_EQ(Menu().GetState(), &TShopMenu::StockListInput);
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 179u);

  Money(180);
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::BuyYesInput);
  EXPECT_EQ(MessageLine(0), "ショートソードは180ベルですがよろしいですか？");
  EXPECT_EQ(MessageLine(1), "    はい");
  EXPECT_EQ(MessageLine(2), "    いいえ");
  Press(Confirm);
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 0u);
  // The serial from the stock is now in the bag, so the item moved and wasn't created a second
  // time.
  EXPECT_TRUE(GetItemManager()->IsInBag(sword)) << "the stock item itself";
  EXPECT_EQ(Texts("loot")[1].text, "所持金      0ベル");
  EXPECT_EQ(Menu().GetState(), &TShopMenu::BuyMenuInput) << "the only entry: back to the categories";
  EXPECT_TRUE(GetShopManager()->GetShop(1)->GetStock().empty());
}

// Eight swords fill the pocket. The first part buys into storage after a second question; the next
// fills the storage too, and then the purchase is refused.
TEST_F(ShopMenuTest, AFullPocketAsksToSendToStorageAndAFullStorageIsRefused) {
  TItemManager& items = *GetItemManager();
  EmptyBag();
  for (int k = 0; k < 8; ++k) items.PutInBag(items.CreateItem(Sword));
  Money(10000);
  // Two in stock, so that one is left to try once the storage is full.
  const uint32_t bought = Stock(1, {Sword, Sword})[0];
  OpenCategory(1, TItem::KindWeapon);
  Press(Confirm);
  // The first Confirm brought the price question. This one says yes to it and brings the storage
  // question, in the same state as before.
  Press(Confirm);
  EXPECT_EQ(MessageLine(0), "道具袋がいっぱいの為、倉庫に送りますがよろしいですか？");
  EXPECT_EQ(Menu().GetState(), &TShopMenu::BuyYesInput);
  Press(Confirm);
  EXPECT_TRUE(items.IsInStorage(bought)) << "the same serial";
  Settle();

  // The sword just bought is already in storage; these come on top of it to leave no room.
  for (int k = 0; k < 255; ++k) items.AddToStorage(items.CreateItem(Sword));
  Refused();
  EXPECT_EQ(MessageLine(0), "持ちきれないようだねぇ。");
  Settle();
  EXPECT_EQ(Menu().GetState(), &TShopMenu::StockListInput);
  EXPECT_EQ(GetShopManager()->GetShop(1)->GetStock().size(), 1u);
}

// Both ways out of the question: going down to いいえ and confirming, or cancelling. The second round
// starts from the list the first one returned to, which shows that it still works.
TEST_F(ShopMenuTest, NoOrCancelReturnsToTheListWithoutBuying) {
  Stock(1, {Sword});
  Money(1000);
  OpenCategory(1, TItem::KindWeapon);
  for (const std::vector<uint32_t>& answer : {std::vector<uint32_t>{Down, Confirm}, std::vector<uint32_t>{Cancel}}) {
    Press(Confirm);
    for (uint32_t word : answer) Press(word);
    EXPECT_EQ(Menu().GetState(), &TShopMenu::StockListInput);
    EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 1000u);
    EXPECT_EQ(GetShopManager()->GetShop(1)->GetStock().size(), 1u);
  }
}

// With nine entries scrolled to the end, a purchase leaves eight, which fit on one page, so the
// first index falls from 1 to 0. The cursor's row has to change with it to stay on the entry that
// followed.
TEST_F(ShopMenuTest, BuyingOnAListScrolledToItsEndScrollsUpAndKeepsTheCursorOnTheNextEntry) {
  // The row to buy from, and the row the cursor must be on afterwards.
  struct Case {
    uint16_t row;
    uint16_t rowAfter;
  };
  // Row 3 buys serials[4]; the next, serials[5], is at index 4 of the shorter list and so on row
  // 4. Row 7 buys the last, serials[8], which has none after it, so the cursor stays on row 7 with
  // serials[7].
  for (const Case& c : {Case{3, 4}, Case{7, 7}}) {
    SCOPED_TRACE(c.row);
    const std::vector<uint32_t> serials = Stock(1, Sword, 9);
    Money(10000);
    OpenCategory(1, TItem::KindWeapon);
    for (int k = 0; k < 8; ++k) Press(Down);
    ASSERT_EQ(Menu().firstIndex, 1u);
    // Climbs from row 7 to the wanted row; for row 7 it does nothing.
    for (int k = 7; k > c.row; --k) Press(Up);
    ASSERT_EQ(Menu().selectedSerial, serials[1 + c.row]);
    Press(Confirm);
    Press(Confirm);
    EXPECT_EQ(Menu().GetState(), &TShopMenu::StockListInput);
    EXPECT_EQ(Menu().firstIndex, 0u);
    EXPECT_EQ(Menu().cursorRow, c.rowAfter);
    EXPECT_EQ(Menu().selectedSerial, c.row == 7 ? serials[7] : serials[2 + c.row]);
    EXPECT_EQ(Texts("item").size(), 8u);
    EXPECT_EQ(Windows("item")[0].y, 162.0f);
    // One Cancel each for the list, the categories and the top menu. The menu has to be closed
    // before the next case stocks the shop and opens it again.
    for (int k = 0; k < 3; ++k) Press(Cancel);
    ASSERT_TRUE(Menu().GetDoneFlag());
  }
}

}  // namespace
}  // namespace shop_menu_test
