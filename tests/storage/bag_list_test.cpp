// The bag list: its scroll at the last row, deposits with their step back and
// the rows that close the gap, the last item of a category, a worn item, a
// full storage, and the storage rows that follow a deposit.
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Interface/TInterfaceManager.h"
#include "barn_fixture.h"

namespace barn_test {
namespace {

TEST_F(BarnTest, DownOnTheLastRowScrollsOnlyWhenTheBagHoldsMore) {
  for (size_t count : {8u, 9u}) {
    SCOPED_TRACE(count);
    Bag({});
    const std::vector<uint32_t> swords = AddToBag(Sword, count);
    TBarnMenu& menu = OpenBagList(Weapons);
    ASSERT_EQ(menu.GetState(), &TBarnMenu::BagList);
    EXPECT_EQ(MarkerAlpha(TInterfaceManager::DownArrow), count > 8 ? 1.0f : 0.0f);
    for (int i = 0; i < 7; ++i) Press(Down);
    ASSERT_EQ(menu.cursor, 7);
    TakeRequestedSe();
    Press(Down);
    EXPECT_EQ(menu.cursor, 7);
    if (count == 8) {
      EXPECT_TRUE(TakeRequestedSe().empty());
      EXPECT_EQ(menu.bagScroll, 0u);
    } else {
      EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{4});
      EXPECT_EQ(menu.bagScroll, 1u);
      EXPECT_EQ(MarkerAlpha(TInterfaceManager::UpArrow), 1.0f);
      EXPECT_EQ(MarkerAlpha(TInterfaceManager::DownArrow), 0.0f);
      const std::vector<uint32_t> shown(swords.begin() + 1, swords.end());
      EXPECT_EQ(Ids("bugitem"), shown);
      EXPECT_EQ(menu.selectedSerial, swords[8]) << "the ninth came into row 7";
      EXPECT_EQ(Texts("bugitem")[7].alpha, 1.0f);
    }
    for (int i = 0; i < 8 && Menu() != nullptr; ++i) Press(Cancel);
    ASSERT_EQ(Menu(), nullptr);
  }
}

TEST_F(BarnTest, ADepositClosesTheGapStepsBackAtTheEndAndKeepsTheCursorOnANeighbour) {
  const struct {
    size_t count;
    uint16_t row;
    bool scrolled;
    size_t selectedAfter;  // index of the bag's swords the cursor rests on
    uint16_t cursorAfter;
  } cases[] = {
      // Row 3 of ten: the rows below rise and the cursor takes the next one.
      {10, 3, false, 4, 3},
      // Row 7 with the list scrolled by one and 8 left from there: the list
      // steps back one and the cursor takes the item above.
      {9, 7, true, 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Bag({});
    Store({});
    const std::vector<uint32_t> swords = AddToBag(Sword, c.count);
    TBarnMenu& menu = OpenBagList(Weapons);
    for (int i = 0; i < 7 && c.scrolled; ++i) Press(Down);
    if (c.scrolled) Press(Down);
    ASSERT_EQ(menu.bagScroll, c.scrolled ? 1u : 0u);
    while (menu.cursor > c.row) Press(Up);
    while (menu.cursor < c.row) Press(Down);
    const uint32_t deposited = menu.selectedSerial;
    TakeRequestedSe();
    Frame(Decide);
    EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{2});
    EXPECT_TRUE(GetItemManager()->IsInStorage(deposited));
    EXPECT_EQ(menu.bagScroll, 0u);
    EXPECT_EQ(menu.cursor, c.cursorAfter);
    EXPECT_EQ(menu.selectedSerial, swords[c.selectedAfter]);
    EXPECT_EQ(CursorTarget(), std::make_pair(64.0f, 162.0f + 16.0f * c.cursorAfter));
    Settle();
    std::vector<uint32_t> shown;
    for (uint32_t serial : swords) {
      if (serial != deposited && shown.size() < 8) shown.push_back(serial);
    }
    EXPECT_EQ(Ids("bugitem"), shown);
    const std::vector<Row> rows = Texts("bugitem");
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].y, 162.0f + 16.0f * i) << i;
    EXPECT_EQ(Ids("barnitem"), std::vector<uint32_t>{deposited}) << "the storage rows gained it";
    for (int i = 0; i < 8 && Menu() != nullptr; ++i) Press(Cancel);
    ASSERT_EQ(Menu(), nullptr);
  }
}

TEST_F(BarnTest, TheLastItemOfTheCategoryFadesOutIntoStorageAndTheSideChoiceComesBack) {
  const std::vector<uint32_t> bag = Bag({Sword, Herb});
  Store({});
  TBarnMenu& menu = OpenBagList(Weapons);
  Frame(Decide);
  EXPECT_EQ(menu.selectedSerial, 0u);
  EXPECT_FALSE(GetItemManager()->IsInBag(bag[0]));
  Settle();
  EXPECT_EQ(menu.GetState(), &TBarnMenu::SelectSide);
  EXPECT_EQ(menu.side, TBarnMenu::BagSide);
  EXPECT_TRUE(Windows("bugitem").empty());
  EXPECT_EQ(Ids("barnitem"), std::vector<uint32_t>{bag[0]});
  for (const Row& line : Texts("exp")) EXPECT_LE(line.alpha, 0.0f) << line.text;
  TakeRequestedSe();
  Press(Decide);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{2});
  EXPECT_EQ(menu.GetState(), &TBarnMenu::SelectSide) << "an empty bag side is not entered";
}

TEST_F(BarnTest, AWornBodyArmourLeavesItsSlotAndTheHeroShowsTheDefaultBody) {
  TItemManager& items = *GetItemManager();
  TCharacterModel& model = GetEventManager()->GetHero()->GetModel();
  const std::vector<uint32_t> bag = Bag({Body});
  items.UnequipAll();
  const std::string bare = model.GetPart(0)->name;
  TItem& robe = Item(bag[0]);
  robe.armourMesh = "glove00.tob";  // a mesh other than the bare body's
  ASSERT_TRUE(items.Equip(items.GetItem(bag[0])));
  ASSERT_NE(model.GetPart(0)->name, bare);
  OpenBagList(Armour);
  EXPECT_TRUE(Shows(*GetInterfaceManager()->GetWindowList("bugitem")->begin(), "equ"));
  Frame(Decide);
  EXPECT_TRUE(items.IsInStorage(bag[0]));
  EXPECT_FALSE(items.GetEquipped(TItem::KindArmour, 0));
  EXPECT_EQ(model.GetPart(0)->name, bare);
}

TEST_F(BarnTest, AFullStorageTakesNothingAndPlaysNothing) {
  const std::vector<uint32_t> bag = Bag({Sword});
  Store({});
  AddToStorage(Katana, 255);
  TBarnMenu& menu = OpenBagList(Weapons);
  TakeRequestedSe();
  Press(Decide);
  EXPECT_TRUE(TakeRequestedSe().empty());
  EXPECT_TRUE(GetItemManager()->IsInBag(bag[0]));
  EXPECT_EQ(menu.GetState(), &TBarnMenu::BagList);
}

TEST_F(BarnTest, TheStorageRowsStayWhenTheDepositSortsAboveThemOrIsOfAnotherSubType) {
  // Long swords (剣, id 4110) fill the storage's first page; a sword (id 3200)
  // sorts before them, a katana is of another type.
  const std::vector<uint32_t> bag = Bag({Sword, Katana});
  Store({});
  const std::vector<uint32_t> stored = AddToStorage(LongSword, 9);
  TBarnMenu& menu = OpenBagList(Weapons);
  const std::vector<uint32_t> before = Ids("barnitem");
  ASSERT_EQ(before.size(), 8u);
  const struct {
    uint32_t serial;
    uint32_t scroll;
  } cases[] = {{bag[0], 1}, {bag[1], 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    ASSERT_EQ(menu.selectedSerial, c.serial);
    Press(Decide);
    EXPECT_TRUE(GetItemManager()->IsInStorage(c.serial));
    EXPECT_EQ(Ids("barnitem"), before);
    EXPECT_EQ(menu.storageScroll[0], c.scroll);
  }
}

}  // namespace
}  // namespace barn_test
