// What the lists are made of: the row builder's icons and names, the page
// collector's skip, take and sub-type filter, and the socket display.
#include "Interface/TInterfaceManager.h"
#include "barn_fixture.h"

namespace barn_test {
namespace {

TEST_F(BarnTest, ARowShowsTheWornIconOrItsKindsPictureAndItsNamePaddedTo16BytesNeverCut) {
  const std::vector<uint32_t> bag = Bag({Ring, Katana, Sword, Herb});
  TItemManager& items = *GetItemManager();
  // Putting the ring in its slot directly makes the first row a worn item, which must show the
  // worn icon in place of its kind's picture.
  items.SetEquipped(TItem::KindRing, 0, items.GetItem(bag[0]));
  // Twenty letters exceed the 16-byte column, so this row shows that a long name is kept whole.
  // The five of "herbs" take eleven spaces instead, which with the two leading ones makes 18
  // characters. The ring's and katana's table names must not exceed 16 bytes, since their expected
  // padding is 16 minus the length.
  Item(bag[2]).name = std::string(20, 'a');
  Item(bag[3]).name = "herbs";
  // The menu is used directly without being queued as a command, so no frame runs and the rows
  // stay exactly as they were built.
  TBarnMenu menu;
  for (uint32_t serial : bag) menu.AddItemRow("rows", "rows", &Item(serial));
  const struct {
    const char* icon;
    std::string text;
  } expected[] = {{"equ", "  " + Item(bag[0]).name + std::string(16 - Item(bag[0]).name.size(), ' ')},
                  {"wepon16", "  " + Item(bag[1]).name + std::string(16 - Item(bag[1]).name.size(), ' ')},
                  {"wepon1", "  " + std::string(20, 'a')},
                  {"item", "  herbs           "}};
  const TWindowList& windows = *GetInterfaceManager()->GetWindowList("rows");
  const TTextList& texts = *GetInterfaceManager()->GetTextList("rows");
  ASSERT_EQ(windows.size(), 4u);
  ASSERT_EQ(texts.size(), 4u);
  auto window = windows.begin();
  auto text = texts.begin();
  for (size_t i = 0; i < 4; ++i, ++window, ++text) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Shows(*window, expected[i].icon));
    EXPECT_EQ(window->extra, bag[i]) << "the row window's id is the serial";
    EXPECT_EQ(window->mode, TBarnMenu::SpriteMode);
    // Rows start fully transparent. Making them visible is left to a later step.
    EXPECT_EQ(window->alpha, 0.0f);
    EXPECT_EQ(text->text, expected[i].text);
    EXPECT_EQ(text->tag, bag[i]);
  }
}

TEST_F(BarnTest, TheCollectorSkipsAndTakesOnlyTheItemsOfTheSubTypeWhenFiltered) {
  Bag({});
  // Swords (type 1) with a dagger (type 4) and a katana (16) between them.
  const std::vector<uint32_t> stored = Store({Sword, Dagger, Sword, Katana, Sword, Sword, Dagger, Sword});
  // Items of one id are listed by serial, and serials rise in the order of creation, so these are
  // the swords in their expected order.
  const std::vector<uint32_t> swords = {stored[0], stored[2], stored[4], stored[5], stored[7]};
  TBarnMenu menu;
  // One page serves all the calls, so each must replace its contents. The case for 256 expects
  // nothing right after a case that left one katana in it.
  TBarnMenu::Page page;
  const struct {
    bool filter;
    uint32_t value;
    uint32_t skip;
    std::vector<uint32_t> expected;
  } cases[] = {
      {true, 1, 2, {swords[2], swords[3], swords[4]}},
      {true, 16, 0, {stored[3]}},
      {true, 256, 0, {}},
      // Unfiltered: by item id (the daggers 3000, the swords 3200, the katana), then by serial.
      {false, 0, 4, {swords[2], swords[3], swords[4], stored[3]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The skip counts only items that pass the filter: skipping 2 with type 1 drops two swords,
    // not the dagger between them. Unfiltered, skipping 4 drops both daggers and the first two
    // swords, leaving three swords and the katana.
    menu.CollectPage(page, TBarnMenu::WeaponCategory, TBarnMenu::StorageSide, c.skip, 8, c.filter, c.value);
    std::vector<uint32_t> serials;
    for (const TItem* item : page) serials.push_back(item->serial);
    EXPECT_EQ(serials, c.expected);
  }
  // Rings pass whatever the value, and the bag side lists the bag.
  const std::vector<uint32_t> rings = Store({Ring, Ring});
  menu.CollectPage(page, TBarnMenu::RingCategory, TBarnMenu::StorageSide, 0, 8, true, 99);
  EXPECT_EQ(page.size(), 2u);
  menu.CollectPage(page, TBarnMenu::RingCategory, TBarnMenu::BagSide, 0, 8, true, 99);
  EXPECT_TRUE(page.empty());
}

TEST_F(BarnTest, TheSocketDisplayShowsHolesCoversAndTheSetItemsIcons) {
  const std::vector<uint32_t> bag = Bag({Sword, Sword, Sword, Stone});
  TItem& open = Item(bag[0]);
  TItem& closed = Item(bag[1]);
  TItem& filled = Item(bag[2]);
  const TItem& stone = Item(bag[3]);
  // Every socket is set explicitly, upper and lower, so the window counts below do not depend on
  // what the item tables or item creation put there.
  for (int k = 0; k < TItem::SocketCount; ++k) {
    open.sockets[k] = open.lowerSockets[k] = 1;
    open.socketSerials[k] = open.lowerSocketSerials[k] = 0;
    closed.sockets[k] = closed.lowerSockets[k] = 0;
    closed.socketSerials[k] = closed.lowerSocketSerials[k] = 0;
    filled.sockets[k] = filled.lowerSockets[k] = 1;
    filled.socketSerials[k] = filled.lowerSocketSerials[k] = 0;
  }
  // Lower sockets are numbered after the five upper ones, so index 2 here is 5 + 2 = 7, the digit
  // expected at the end of the window's name.
  filled.lowerSocketSerials[2] = stone.serial;  // socket 7
  TBarnMenu menu;
  TWindowList& hole = *GetInterfaceManager()->GetWindowList("hole");
  const float x = 100.0f;

  menu.AddSocketWindows(open.serial, x);
  ASSERT_EQ(hole.size(), 12u);
  EXPECT_TRUE(Shows(hole.front(), "0relief_left"));
  EXPECT_EQ(hole.front().x, x);
  EXPECT_EQ(std::next(hole.begin())->x, x + 208.0f);

  // The windows are appended to the list, so it is emptied before each item. Otherwise the counts
  // would add up.
  hole.clear();
  menu.AddSocketWindows(closed.serial, x);
  ASSERT_EQ(hole.size(), 22u);
  std::vector<std::string> covers;
  // The first twelve windows appear whatever the sockets hold, as the open sword showed. The ten
  // covers of the closed one follow them, giving 22.
  for (auto w = std::next(hole.begin(), 12); w != hole.end(); ++w) {
    EXPECT_TRUE(Shows(*w, "hole_void00"));
    covers.push_back(w->name);
  }
  const std::vector<std::string> order = {"null0", "null5", "null1", "null6", "null2",
                                          "null7", "null3", "null8", "null4", "null9"};
  EXPECT_EQ(covers, order) << "each upper socket followed by the one below it";

  hole.clear();
  menu.AddSocketWindows(filled.serial, x);
  // Twelve fixed windows and one for the set stone. Being added last, it is the one at the back of
  // the list, and it carries the stone's serial, not the sword's.
  ASSERT_EQ(hole.size(), 13u);
  const TMenuWindow& set = hole.back();
  EXPECT_EQ(set.name, stone.iconName + "7");
  EXPECT_TRUE(Shows(set, stone.iconName));
  EXPECT_EQ(set.x, x + 120.0f);
  EXPECT_EQ(set.y, 224.0f);
  EXPECT_EQ(set.extra, stone.serial);
}

}  // namespace
}  // namespace barn_test
