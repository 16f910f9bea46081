// The road composing and breaking share: the category menu with its title,
// the item list of the bag and storage, the socket panel and the socket view.
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "blacksmith_fixture.h"

#include <optional>

namespace blacksmith_test {
namespace {

using M = TBlackSmithMenu;
constexpr uint32_t Sword = 3200, PowerStone = 5001;

float ArrowAlpha(size_t arrow) { return GetInterfaceManager()->arrowMarkers[arrow].opacity; }

// The socket pictures: the panel's windows after its twelve fixed ones.
std::vector<Row> Pictures(const std::vector<Row>& panel) {
  // The size check keeps begin() + 12 inside the vector when the panel has no pictures or is not
  // there at all.
  return panel.size() > 12 ? std::vector<Row>(panel.begin() + 12, panel.end()) : std::vector<Row>{};
}

// A copy, since the panels are read into temporaries.
std::optional<Row> Picture(const std::vector<Row>& panel, const std::string& name) {
  for (const Row& row : panel) {
    if (row.text == name) return row;
  }
  return std::nullopt;
}

TEST_F(BlackSmithTest, TheCategoryMenuTakesTheServiceAsItsTitleAndCancelGoesBackToIt) {
  // The service value doubles as the row index in the "loot" window and as the cursor of the top
  // menu, which is why it is used below to pick texts and windows.
  const struct {
    uint16_t service;
    const char* title;
    float faded;  // where the other service fades
  } cases[] = {{M::ModeCompose, "合　成", 160}, {M::ModeBreak, "分　解", 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    OpenService(c.service);
    ASSERT_EQ(Menu().GetState(), &M::ChooseCategory);
    const Row title = Texts("loot")[c.service];
    EXPECT_EQ(title.text, c.title);
    EXPECT_EQ(title.x, 0.0f);
    EXPECT_EQ(title.y, 32.0f);
    EXPECT_EQ(title.alpha, 1.0f);
    EXPECT_EQ(Windows("loot")[c.service].y, 32.0f);
    // 3 - service gives the other of the two services. Composing expects breaking to fade at 160,
    // and breaking expects composing to fade at 128, each on its own row while the chosen title
    // stands at 32.
    EXPECT_EQ(Texts("loot")[3 - c.service].y, c.faded);
    EXPECT_EQ(Texts("loot")[3 - c.service].alpha, 0.0f);
    EXPECT_EQ(Texts("menu")[2].text, "防　具");
    Press(Cancel);
    EXPECT_EQ(Menu().GetState(), &M::TopLoop);
    EXPECT_EQ(Menu().cursor, c.service);
    EXPECT_TRUE(Windows("menu").empty());
  }
}

TEST_F(BlackSmithTest, TheKindMaskFollowsTheCategoryCursorOnEveryFrame) {
  OpenService(M::ModeBreak);
  constexpr uint32_t Kinds[3] = {TItem::KindWeapon, TItem::KindRing, TItem::KindArmour};
  // The button is held for 16 frames in a row, so the mask is checked in the frames where the
  // cursor moves as well as in those where it rests. Going down first and then up brings it back
  // to row 0.
  for (uint32_t word : {Down, Up}) {
    for (int frame = 0; frame < 16; ++frame) {
      Frame(word);
      // This has to be an ASSERT, because the next line uses the cursor as an index into the three
      // kinds.
      ASSERT_LT(Menu().cursor, 3);
      EXPECT_EQ(Menu().kindMask, Kinds[Menu().cursor]) << frame;
    }
  }
  EXPECT_EQ(Menu().cursor, 0);
}

TEST_F(BlackSmithTest, OnlyTheStoragePageScrollsAndOnlyWhileANinthItemFollows) {
  // Eight rows fit the page. With eight items there is nothing to scroll to, so Down stays silent;
  // with nine in storage one press moves the top to 1, and the second finds 1 + 8 = 9 items
  // already shown.
  const struct {
    bool storage;
    int items;
    uint32_t top;
    Sounds down;
  } cases[] = {{false, 8, 0, {}}, {true, 8, 0, {}}, {true, 9, 1, {4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << (c.storage ? " in storage" : " in the bag"));
    NoItems();
    Fill(Sword, c.items, c.storage);
    OpenSmithList(M::ModeCompose, 0, c.storage);
    ASSERT_EQ(Menu().GetState(), &M::BrowseItemList);
    EXPECT_EQ(Windows("refineselect").size(), 8u);
    TakeRequestedSe();
    // At the top of the list Up has nowhere to go and must not sound.
    Press(Up);
    EXPECT_TRUE(TakeRequestedSe().empty());
    Press(Down);
    EXPECT_EQ(TakeRequestedSe(), c.down);
    EXPECT_EQ(Menu().listTop, c.top);
    Press(Down);
    EXPECT_TRUE(TakeRequestedSe().empty()) << "no further item";
  }
}

TEST_F(BlackSmithTest, TheStoragePageKeepsItsScrollWhileTheTabRowTurnsToTheBagAndBack) {
  NoItems();
  const std::vector<uint32_t> stored = Fill(Sword, 12, true);
  Fill(Sword, 2, false);
  OpenSmithList(M::ModeBreak, 0, true);
  // The item list has no row cursor to move first, so three presses scroll three rows.
  for (int k = 0; k < 3; ++k) Press(Down);
  ASSERT_EQ(Menu().listTop, 3u);
  // A settled tab row has nine glyphs, three to a name, so glyphs 3 to 5 spell the name in the
  // middle. This holds only after Settle, since a fourth name makes twelve glyphs while the row
  // turns.
  const auto centre = [this] {
    const std::vector<Row> glyphs = Texts("select");
    return glyphs[3].text + glyphs[4].text + glyphs[5].text;
  };
  for (const auto& [word, name, rows] : {std::tuple{Left, "所持品", 2u}, std::tuple{Right, "倉　庫", 8u}}) {
    Frame(word);
    EXPECT_EQ(Texts("select").size(), 12u) << "while turning";
    Settle();
    EXPECT_EQ(Texts("select").size(), 9u);
    EXPECT_EQ(centre(), name);
    EXPECT_EQ(Windows("refineselect").size(), rows);
  }
  // The bag page showed two rows from its own start, yet the storage comes back at top 3 with
  // stored[3] in the first row. The lit up arrow confirms that items lie above.
  EXPECT_EQ(Menu().listTop, 3u);
  EXPECT_EQ(Windows("refineselect")[0].id, stored[3]);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::UpArrow), 1.0f);
}

TEST_F(BlackSmithTest, DecideOnAnEmptyPageOnlySounds) {
  NoItems();
  OpenSmithList(M::ModeCompose, 2);
  TakeRequestedSe();
  Press(Confirm);
  // Sound 2 is requested although there is nothing to open, and the state has to stay on the list.
  EXPECT_EQ(TakeRequestedSe(), Sounds{2});
  EXPECT_EQ(Menu().GetState(), &M::BrowseItemList);
}

TEST_F(BlackSmithTest, ThePanelShowsTheFramesThePicturesAndTheClosedSockets) {
  // The panel has twelve fixed windows, and each closed socket adds a picture: ten closed sockets
  // make 12 + 10 = 22. A part in a closed socket takes the place of its "null" picture, so the
  // count stays 22.
  const struct {
    const char* name;
    uint8_t state;
    bool part;  // a part set in socket 5 whatever its state
    size_t windows;
  } cases[] = {{"all open and empty", 1, false, 12}, {"all closed and empty", 0, false, 22},
               {"a part in a closed socket", 0, true, 22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NoItems();
    const TItemManager::ItemPtr sword = InBag(Sword);
    SetParts(sword, {});
    for (int k = 0; k < TItem::SocketCount; ++k) sword->sockets[k] = sword->lowerSockets[k] = c.state;
    // Stays 0 without a part, which is also the id expected of an empty socket's picture.
    uint32_t part = 0;
    if (c.part) part = sword->lowerSocketSerials[0] = GetItemManager()->CreateItem(PowerStone)->serial;
    OpenSocketView(M::ModeCompose, 0);
    ASSERT_EQ(Menu().GetState(), &M::BrowseSocketView);
    const std::vector<Row> panel = Windows("hole");
    ASSERT_EQ(panel.size(), c.windows);
    EXPECT_EQ(panel[0].x, 339.0f);
    EXPECT_EQ(panel[2].x, 395.0f);
    for (const Row& window : panel) EXPECT_EQ(window.alpha, 1.0f);
    if (c.state == 0) {
      const std::vector<Row> pictures = Pictures(panel);
      EXPECT_EQ(pictures[0].text, "null0");
      // A picture is named by the part's icon, or "null", followed by the socket number. The
      // second picture belongs to socket 5, the first lower one, and not to socket 1.
      EXPECT_EQ(pictures[1].text, c.part ? Item(part).iconName + "5" : "null5");
      EXPECT_EQ(pictures[1].id, part);
      EXPECT_EQ(pictures[9].text, "null9");
      EXPECT_EQ(pictures[9].x, 523.0f);
      EXPECT_EQ(pictures[9].y, 224.0f);
    }
  }
}

TEST_F(BlackSmithTest, ARefreshKeepsAPictureOfTheSameNameAndFadesOutOneNoLongerWanted) {
  NoItems();
  const TItemManager::ItemPtr first = InBag(Sword), second = InBag(Sword);
  const uint32_t kept = SetParts(first, {PowerStone})[0];
  // Both swords carry the same kind of stone in socket 5, so both want a picture of the same name
  // although the two stones have different serials.
  SetParts(second, {PowerStone});
  second->sockets[0] = 1;  // open and empty: the first's "null0" goes
  OpenSocketView(M::ModeCompose, 0);
  const std::string stone = Item(kept).iconName + "5";
  ASSERT_TRUE(Picture(Windows("hole"), "null0"));
  Frame(Down);
  ASSERT_EQ(Menu().itemSerial, second->serial);
  // The alpha is read before each frame runs, so the picture is still full right after the cursor
  // moved, then drops by a third a frame and is gone after the third one.
  for (float alpha : {1.0f, 2.0f / 3.0f, 1.0f / 3.0f}) {
    const std::optional<Row> faded = Picture(Windows("hole"), "null0");
    ASSERT_TRUE(faded);
    EXPECT_NEAR(faded->alpha, alpha, 1e-4);
    Frame();
  }
  EXPECT_FALSE(Picture(Windows("hole"), "null0")) << "removed as the moves end";
  const std::optional<Row> same = Picture(Windows("hole"), stone);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->id, kept) << "the window made for the first item stays";
  EXPECT_EQ(same->alpha, 1.0f);
}

TEST_F(BlackSmithTest, TheViewTurnsThreePagesAndScrollsTheStorageWithThePanelFollowing) {
  NoItems();
  const std::vector<uint32_t> stored = Fill(Sword, 20, true);
  // Item 8 is the only one of the first nine with socket 0 closed and empty. The picture "null0"
  // therefore shows when the panel has really switched to it.
  Item(stored[8]).sockets[0] = 0;
  Item(stored[8]).socketSerials[0] = 0;
  for (int k = 0; k < 8; ++k) Item(stored[k]).sockets[0] = 1;
  OpenSocketView(M::ModeBreak, 0, true);
  ASSERT_EQ(Menu().GetState(), &M::BrowseSocketView);
  // Word 0 checks the page found on entry. The arrow on a side is dark when no page lies there,
  // and a further PageOn on page 2 leaves everything as it is.
  const struct {
    uint32_t word;
    uint16_t page;
    float left, right;
  } pages[] = {{0, 0, 0, 1}, {PageOn, 1, 1, 1}, {PageOn, 2, 1, 0}, {PageOn, 2, 1, 0}, {PageBack, 1, 1, 1}};
  for (const auto& p : pages) {
    if (p.word != 0) Press(p.word);
    EXPECT_EQ(Menu().expPage, p.page);
    EXPECT_EQ(ArrowAlpha(TInterfaceManager::LeftArrow), p.left) << p.page;
    EXPECT_EQ(ArrowAlpha(TInterfaceManager::RightArrow), p.right) << p.page;
  }
  for (int k = 0; k < 7; ++k) Press(Down);
  ASSERT_EQ(Menu().cursor, 7);
  ASSERT_FALSE(Picture(Windows("hole"), "null0"));
  // The cursor is already on the last row, so this press scrolls the list instead. The item
  // follows on the fourth frame after it, when the panel is refreshed.
  Frame(Down);
  EXPECT_EQ(Menu().listTop, 1u);
  Frames(3);
  EXPECT_EQ(Menu().itemSerial, stored[7]) << "the panel waits for the scroll";
  Frame();
  EXPECT_EQ(Menu().itemSerial, stored[8]);
  EXPECT_TRUE(Picture(Windows("hole"), "null0"));
  EXPECT_EQ(Menu().expPage, 1) << "the page is kept";
}

TEST_F(BlackSmithTest, AnEquippedItemIsNotBrokenAndTheViewStays) {
  NoItems();
  const TItemManager::ItemPtr sword = InBag(Sword);
  GetItemManager()->SetEquipped(TItem::KindWeapon, 0, sword);
  OpenSocketView(M::ModeBreak, 0);
  TakeRequestedSe();
  Press(Confirm);
  // The refused confirm makes sound 2 all the same, so the message and the unchanged state are
  // what show the refusal.
  EXPECT_EQ(TakeRequestedSe(), Sounds{2});
  EXPECT_EQ(MessageLines()[0], "装備品は分解できないよ。");
  EXPECT_EQ(Menu().GetState(), &M::BrowseSocketView);
  EXPECT_TRUE(Texts("exp").empty());
  // The view still takes input after the refusal, and cancel leads back one step to the item list.
  Press(Cancel);
  EXPECT_EQ(Menu().GetState(), &M::BrowseItemList);
}

}  // namespace
}  // namespace blacksmith_test
