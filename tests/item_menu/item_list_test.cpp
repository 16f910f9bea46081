// The item list: rows and label by the number of items, the pages of the
// general items, an empty category, the detail views and the key items.
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "item_menu_fixture.h"

namespace menu_test {
namespace {

// Rows are 32 high and stand on the bottom edge of a 480 screen, so one item is at 448 and its
// label one row higher at 416. The text is set 13 in and 10 down from the corner of its row.
TEST_F(ItemMenuTest, OneItemStandsAtTheBottomUnderItsCategoryLabel) {
  const uint32_t herb = Bag({1008})[0];
  OpenCategory(0);
  EXPECT_EQ(Menu().GetState(), &TMainMenu::ItemListLoop);
  const std::vector<Row> tags = Windows("itemtag");
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].y, 448.0f);
  EXPECT_EQ(tags[0].x, 0.0f);
  const std::vector<Row> lines = Texts("itemlist");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].y, 458.0f);
  EXPECT_EQ(lines[0].x, 13.0f);
  // Two blanks lead the name, which is then padded to 16 bytes. The name must not be longer than
  // that, as the unsigned subtraction would wrap round.
  EXPECT_EQ(lines[0].text, "  " + Item(herb).name + std::string(16 - Item(herb).name.size(), ' '));
  EXPECT_EQ(Windows("loot")[0].y, 416.0f);
  EXPECT_EQ(Menu().selectedSerial, herb);
  EXPECT_TRUE(Shows(GetInterfaceManager()->GetWindowList("itemlist")->front(), "item"));
}

// A page holds eight rows, so the ninth item stands alone on the second. The label follows the
// number of rows shown: 448 - 8 * 32 = 192 for a full page and 416 for a single row.
TEST_F(ItemMenuTest, NineGeneralItemsTurnToASecondPageAndBack) {
  Bag({1, 2, 3, 4, 5, 6, 7, 8, 9});
  OpenCategory(0);
  EXPECT_EQ(Windows("itemtag").size(), 8u);
  EXPECT_EQ(Windows("loot")[0].y, 192.0f);
  TakeRequestedSe();
  Press(Left);
  // Turning past either end is ignored without a sound, unlike a real turn, which asks for sound
  // 4.
  EXPECT_TRUE(TakeRequestedSe().empty()) << "no page before the first";
  Press(Right);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{4});
  EXPECT_EQ(Menu().listPage, 1);
  ASSERT_EQ(Windows("itemtag").size(), 1u);
  // The selection moves with the page; a serial left from the first page would make a confirm act
  // on a row no longer shown.
  EXPECT_EQ(Item(Menu().selectedSerial).itemId, 9u);
  EXPECT_EQ(Windows("loot")[0].y, 416.0f);
  // By the time the menu waits again, the list that holds the outgoing rows has been emptied.
  EXPECT_TRUE(Windows("itemerasetag").empty());
  Press(Right);
  EXPECT_TRUE(TakeRequestedSe().empty()) << "no page after the second";
  Press(Left);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{4});
  EXPECT_EQ(Windows("itemtag").size(), 8u);
  EXPECT_EQ(Windows("loot")[0].y, 192.0f);
}

// An empty list opens like any other and then closes by itself. The label travels down to 448,
// where it would stand above no rows, and back to its place at 384.
TEST_F(ItemMenuTest, AnEmptyCategoryShowsItsLabelAtTheBottomAndClosesSilentlyBackToTheCategories) {
  Bag({1008});
  TMainMenu& menu = Open();
  // The steps are driven by hand because Press settles, and Settle does not stop in the opening or
  // closing state; it would run on to the top screen and miss both.
  Frame();
  Settle();
  Press(Down);
  TakeRequestedSe();
  Frame(Confirm);
  while (menu.GetState() == &TMainMenu::ItemListOpen) Frame();
  EXPECT_EQ(menu.GetState(), &TMainMenu::ItemListClose);
  EXPECT_EQ(Windows("loot")[1].y, 448.0f);
  Settle();
  EXPECT_EQ(menu.GetState(), &TMainMenu::TopLoop);
  EXPECT_EQ(menu.cursor, 1);
  EXPECT_EQ(Windows("loot")[1].y, 384.0f);
  for (const Row& row : Windows("loot")) EXPECT_EQ(row.x, 0.0f) << row.text;
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{2}) << "only the confirm";
}

// Holding the button goes from view 0 to 2 with one sound per turn and then stays there, although
// 40 frames would leave time for more turns. A general item has a single view, so the same button
// does nothing and is silent.
TEST_F(ItemMenuTest, HoldingTheNextViewTurnsAWeaponsPanelThroughItsThreeViewsAndAnItemsNot) {
  Bag({3200, 1008});
  OpenCategory(1);
  TakeRequestedSe();
  for (int frame = 0; frame < 40; ++frame) {
    const uint16_t before = Menu().detailPage;
    Frame(NextView);
    if (Menu().detailPage != before) {
      // The old lines leave to the left, the new come from the right.
      const auto& moves = Menu().slides.textMoves;
      // At least two moves are needed for the first and last to be different ones, an old line and
      // a new line.
      ASSERT_GE(moves.size(), 2u);
      EXPECT_EQ(moves.front().endX - moves.front().startX, -6.0f);
      EXPECT_EQ(moves.front().endAlpha, 0.0f);
      EXPECT_EQ(moves.back().endX - moves.back().startX, -6.0f);
      EXPECT_EQ(moves.back().startAlpha, 0.0f);
      EXPECT_EQ(moves.back().delay, 3);
    }
  }
  EXPECT_EQ(Menu().detailPage, 2);
  EXPECT_EQ(TakeRequestedSe(), (std::vector<uint32_t>{4, 4}));
  Settle();
  Press(Cancel);
  Press(Up);
  Press(Up);
  Press(Confirm);
  // Makes sure the walk back through the categories ended on the general item, since the checks
  // below would mean nothing on another row.
  ASSERT_EQ(Item(Menu().selectedSerial).itemId, 1008u);
  TakeRequestedSe();
  for (int frame = 0; frame < 10; ++frame) Frame(NextView);
  EXPECT_EQ(Menu().detailPage, 0);
  EXPECT_TRUE(TakeRequestedSe().empty());
}

// Whether the item may be used is decided at the confirm, not when the list is built: the refusal
// leaves the list open, and the same row is accepted once the field kind has changed. Its menu
// offers use without discard.
TEST_F(ItemMenuTest, KeyItem9001IsRefusedInTownAndOffersUseInTheDungeon) {
  Bag({9001});
  OpenCategory(0);
  TakeRequestedSe();
  Press(Confirm);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{25});
  EXPECT_EQ(Menu().GetState(), &TMainMenu::ItemListLoop);
  // Changing the field kind is enough here, as the item is not used and so the town hero can stay.
  FieldKind = DungeonFieldKind;
  Press(Confirm);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{2});
  EXPECT_EQ(Menu().GetState(), &TMainMenu::ItemActionLoop);
  const std::vector<Row> entries = Texts("itemuse");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].text, "使う");
  EXPECT_EQ(entries[0].y, 448.0f);
}

}  // namespace
}  // namespace menu_test
