// The storage list: the sub-type pages stepped with left and right, each
// keeping its scroll, and withdrawals refused for a full pocket or emptying
// a page.
#include "Interface/TInterfaceManager.h"
#include "barn_fixture.h"

namespace barn_test {
namespace {

// Cases of one category that follow each other share the open list, so each starts on the page the
// last one left: Left goes from the first page round to the last, and Right comes back. The
// closing case presses Right nine times and ends on its starting page, one full round of the nine
// weapon pages.
TEST_F(BarnTest, LeftAndRightStepTheSubTypePagesRoundEachCategory) {
  Bag({Sword});
  Store({Sword, Body, Herb});
  const struct {
    size_t category;
    uint32_t word;
    int presses;
    const char* label;
  } cases[] = {
      {Weapons, Left, 1, "鎚"}, {Weapons, Right, 1, "剣"},  // 剣 -> 鎚 -> 剣
      {Armour, Left, 1, "脚"},  {Armour, Right, 1, "胴"},
      {Items, Left, 1, "大事な物"}, {Items, Right, 1, "アイテム"},
      {Weapons, Right, 9, "剣"},
  };
  // Stands for no category open yet, so the first case opens its list.
  size_t open = 99;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.category != open) {
      for (int i = 0; i < 8 && Menu() != nullptr; ++i) Press(Cancel);
      OpenStorageList(c.category);
      open = c.category;
    }
    TakeRequestedSe();
    for (int i = 0; i < c.presses; ++i) Press(c.word);
    // Each step asks for sound 4 once, so nine presses give nine of them.
    EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>(static_cast<size_t>(c.presses), 4u));
    const std::vector<Row> labels = Texts("barnselect");
    ASSERT_EQ(labels.size(), 1u) << "the old label went when its slide ended";
    EXPECT_EQ(labels[0].text, c.label);
    EXPECT_EQ(labels[0].x, 480.0f);
    EXPECT_EQ(Menu()->GetState(), &TBarnMenu::StorageList);
  }
}

// Eight rows fit on a page. Nine presses of Down reach the tenth sword, index 9, so the rows shown
// are 2 to 9 and the scroll is 2. Coming back to the page restores that scroll, but the cursor
// starts on the top row, which selects sword 2 and not sword 9.
TEST_F(BarnTest, EachSubTypeKeepsItsOwnScroll) {
  Bag({});
  Store({});
  const std::vector<uint32_t> swords = AddToStorage(Sword, 10);
  AddToStorage(Katana, 1);
  TBarnMenu& menu = OpenStorageList(Weapons);
  for (int i = 0; i < 9; ++i) Press(Down);
  ASSERT_EQ(menu.storageScroll[0], 2u);
  Press(Left);
  EXPECT_EQ(Texts("barnselect")[0].text, "鎚");
  EXPECT_TRUE(Windows("barnitem").empty());
  EXPECT_EQ(CursorTarget(), std::make_pair(480.0f, 96.0f));
  for (int i = 0; i < 4; ++i) Press(Left);  // 鎚 杖 棍 斧 刀
  EXPECT_EQ(Texts("barnselect")[0].text, "刀");
  EXPECT_EQ(Windows("barnitem").size(), 1u);
  for (int i = 0; i < 5; ++i) Press(Right);
  EXPECT_EQ(Texts("barnselect")[0].text, "剣");
  EXPECT_EQ(menu.cursor, 0);
  EXPECT_EQ(Ids("barnitem").front(), swords[2]) << "the third sword on the top row again";
  EXPECT_EQ(menu.selectedSerial, swords[2]);
  // Two swords lie above the top row, so the up arrow shows.
  EXPECT_EQ(MarkerAlpha(TInterfaceManager::UpArrow), 1.0f);
}

TEST_F(BarnTest, AFullPocketRefusesAWithdrawalAndTheLastItemOfAPageLeavesItEmpty) {
  Bag({});
  const std::vector<uint32_t> bagSwords = AddToBag(Sword, 8);
  const std::vector<uint32_t> stored = Store({Sword});
  OpenStorageList(Weapons);
  TakeRequestedSe();
  Press(Decide);
  // A refused withdrawal is silent, unlike an accepted one, which asks for sound 2.
  EXPECT_TRUE(TakeRequestedSe().empty()) << "8 weapons in the bag";
  EXPECT_TRUE(GetItemManager()->IsInStorage(stored[0]));

  for (int i = 0; i < 8 && Menu() != nullptr; ++i) Press(Cancel);
  // Makes room for one weapon, so the same withdrawal now goes through.
  GetItemManager()->DeleteItemBySerial(bagSwords[0]);
  TBarnMenu& again = OpenStorageList(Weapons);
  ASSERT_EQ(again.selectedSerial, stored[0]);
  TakeRequestedSe();
  // One frame only: the move, the cleared selection, the cursor and the arrows must all change in
  // the decide's own frame. The rows and the item's text are checked after Settle.
  Frame(Decide);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{2});
  EXPECT_TRUE(GetItemManager()->IsInBag(stored[0]));
  EXPECT_EQ(again.selectedSerial, 0u);
  EXPECT_EQ(CursorTarget(), std::make_pair(480.0f, 96.0f));
  EXPECT_EQ(MarkerAlpha(TInterfaceManager::UpArrow), 0.0f);
  EXPECT_EQ(MarkerAlpha(TInterfaceManager::DownArrow), 0.0f);
  Settle();
  EXPECT_EQ(again.GetState(), &TBarnMenu::StorageList) << "the storage list stays on an empty page";
  EXPECT_TRUE(Windows("barnitem").empty());
  for (const Row& line : Texts("exp")) EXPECT_LE(line.alpha, 0.0f) << line.text;
  // Seven swords were left after the deletion, and the withdrawn one makes eight.
  EXPECT_EQ(Ids("bugitem").size(), 8u) << "the bag rows gained it";
}

}  // namespace
}  // namespace barn_test
