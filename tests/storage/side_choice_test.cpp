// The category menu and the side choice: the sides a decide enters or
// refuses, and the lists taken down when the category menu comes back.
#include "Interface/TInterfaceManager.h"
#include "barn_fixture.h"

namespace barn_test {
namespace {

// Both cases store only a katana and differ in the category. Under Rings the decide sounds but the
// state stays SelectSide, as no ring is stored. Under Weapons it goes on to StorageList, although
// the page shown first has no row, so an empty page alone does not refuse the decide.
TEST_F(BarnTest, DecideOnAStorageSideEntersItsListUnlessRingsAreChosenAndNoneIsStored) {
  const struct {
    size_t category;
    std::initializer_list<uint32_t> stored;
    bool entered;
  } cases[] = {{Rings, {Katana}, false}, {Weapons, {Katana}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    Bag({Sword});
    Store(c.stored);
    TBarnMenu& menu = OpenSides(c.category);
    ASSERT_EQ(menu.GetState(), &TBarnMenu::SelectSide);
    Press(Right);
    EXPECT_EQ(menu.side, TBarnMenu::StorageSide);
    // Takes whatever moving to the right side asked for, so that front() below is the decide's own
    // sound.
    TakeRequestedSe();
    Press(Decide);
    EXPECT_EQ(TakeRequestedSe().front(), 2u);
    if (!c.entered) {
      EXPECT_EQ(menu.GetState(), &TBarnMenu::SelectSide);
    } else {
      EXPECT_EQ(menu.GetState(), &TBarnMenu::StorageList);
      EXPECT_EQ(Texts("barnselect").back().text, "剣") << "no sword stored: the first type's label, no row";
      EXPECT_TRUE(Windows("barnitem").empty());
      EXPECT_EQ(CursorTarget(), std::make_pair(480.0f, 96.0f));
      // A serial of 0 stands for no item under the cursor.
      EXPECT_EQ(menu.selectedSerial, 0u);
    }
    // Out of the menu for the next case.
    for (int i = 0; i < 8 && Menu() != nullptr; ++i) Press(Cancel);
    // The loop gives up after eight cancels, so a menu that will not close fails here instead of
    // hanging or leaking into the next case.
    ASSERT_EQ(Menu(), nullptr);
  }
}

TEST_F(BarnTest, LeavingTheListsPutsTheCursorOnTheOpenCategoryAndTakesTheSidesDown) {
  Bag({Body, Gloves});
  Store({Body});
  TBarnMenu& menu = OpenSides(Armour);
  EXPECT_EQ(Windows("barn").size(), 3u) << "header, sub-type box and frame";
  EXPECT_EQ(Texts("barnselect").back().text, "胴");
  EXPECT_EQ(Texts("bug")[0].text, "所持品");
  EXPECT_EQ(Windows("bugitem").size(), 2u);
  EXPECT_EQ(Windows("barnitem").size(), 1u);
  Press(Cancel);
  EXPECT_EQ(menu.GetState(), &TBarnMenu::SelectCategory);
  EXPECT_EQ(menu.cursor, 2);
  // The menu's cursor and the text list share one index: cursor 2 is entry 2, the armour.
  EXPECT_EQ(Texts("lootbarn")[2].text, "防　具");
  EXPECT_EQ(CursorTarget(), std::make_pair(32.0f, 160.0f));
  EXPECT_EQ(Texts("lootbarn")[2].alpha, 1.0f);
  for (const char* list : {"bug", "bugitem", "barn", "barnitem"}) {
    EXPECT_TRUE(Windows(list).empty()) << list;
    EXPECT_TRUE(Texts(list).empty()) << list;
  }
  EXPECT_TRUE(Texts("barnselect").empty());
  // Rings have no sub-type box and no label.
  Press(Up);
  // The Up before this moved from armour to rings, so the decide opens the rings' sides.
  Press(Decide);
  EXPECT_EQ(Windows("barn").size(), 2u);
  EXPECT_TRUE(Texts("barnselect").empty());
}

}  // namespace
}  // namespace barn_test
