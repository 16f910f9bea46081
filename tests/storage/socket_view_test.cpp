// The socket view: opened from either list where the other side stood, its
// cursor kept inside the grid, and started again on socket 0.
#include <algorithm>

#include "Interface/TInterfaceManager.h"
#include "barn_fixture.h"

namespace barn_test {
namespace {

// The two cases mirror each other. Viewed from the bag, the display stands at x 384 and hides the
// storage rows; viewed from the storage, it stands at 64 and hides the bag rows. The sword viewed
// is given a stone first, so that socket 0 has an item to show.
TEST_F(BarnTest, TheSocketViewTakesTheOtherSidesHalfAndBringsItBackDimmed) {
  const struct {
    bool fromBag;
    float displayX;
    const char* hidden;
  } cases[] = {{true, 384.0f, "barnitem"}, {false, 64.0f, "bugitem"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.displayX);
    const std::vector<uint32_t> bag = Bag({Sword, Stone});
    const std::vector<uint32_t> stored = Store({Sword});
    TItem& viewed = Item(c.fromBag ? bag[0] : stored[0]);
    viewed.sockets[0] = 1;
    // The socket refers to the stone by serial, and the icon check below looks the same stone up
    // through that serial.
    viewed.socketSerials[0] = bag[1];
    TBarnMenu& menu = c.fromBag ? OpenBagList(Weapons) : OpenStorageList(Weapons);
    // Kept because cancel has to lead back to the list the view was opened from, which differs
    // between the cases.
    const TBarnMenu::State list = menu.GetState();
    TakeRequestedSe();
    // Single frames are stepped here, since a full Press would run past EnterSocketView before it
    // could be seen.
    Frame(Third);
    EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{2});
    Frame();
    ASSERT_EQ(menu.GetState(), &TBarnMenu::EnterSocketView);
    EXPECT_EQ(Windows("hole").front().x, c.displayX);
    Settle();
    ASSERT_EQ(menu.GetState(), &TBarnMenu::SocketView);
    EXPECT_EQ(menu.socketCursor, 0);
    for (const Row& row : Windows(c.hidden)) EXPECT_EQ(row.alpha, 0.0f);
    EXPECT_EQ(Texts("exp").back().alpha, 1.0f) << "socket 0's item shows";
    const std::vector<Row> hole = Windows("hole");
    EXPECT_TRUE(std::any_of(hole.begin(), hole.end(), [&](const Row& w) { return w.text == Item(bag[1]).iconName + "0"; }));
    Press(Cancel);
    EXPECT_EQ(menu.GetState(), list);
    EXPECT_TRUE(Windows("hole").empty());
    // The rows return at 0.3, not 1, because the cursor is still in the list on the other side.
    for (const Row& row : Windows(c.hidden)) EXPECT_FLOAT_EQ(row.alpha, 0.3f);
    for (int i = 0; i < 8 && Menu() != nullptr; ++i) Press(Cancel);
    ASSERT_EQ(Menu(), nullptr);
  }
}

// The walk shows a grid of two rows of five, sockets 0 to 9. Down adds 5 (4 to 9), Up takes 5 away
// (8 to 3), and a step over an edge leaves the cursor where it was instead of wrapping.
TEST_F(BarnTest, TheSocketCursorStaysInsideTheGridAndStartsOnSocketZeroAgain) {
  Bag({Sword});
  TBarnMenu& menu = OpenBagList(Weapons);
  Press(Third);
  ASSERT_EQ(menu.GetState(), &TBarnMenu::SocketView);
  const struct {
    uint32_t word;
    uint16_t socket;
    bool moves;
  } walk[] = {{Up, 0, false},    {Left, 0, false}, {Right, 1, true},  {Right, 2, true}, {Right, 3, true},
              {Right, 4, true},  {Right, 4, false}, {Down, 9, true},  {Down, 9, false}, {Right, 9, false},
              {Left, 8, true},   {Up, 3, true}};
  // Each step starts from the socket the one before it reached, so the order of the table matters.
  for (const auto& step : walk) {
    SCOPED_TRACE(step.socket);
    TakeRequestedSe();
    Press(step.word);
    EXPECT_EQ(menu.socketCursor, step.socket);
    EXPECT_EQ(TakeRequestedSe(), step.moves ? std::vector<uint32_t>{4} : std::vector<uint32_t>{});
  }
  const TArrowMarker& point = GetInterfaceManager()->arrowMarkers[TInterfaceManager::PointArrow];
  // The walk ends on socket 3, the fourth column of the top row: 408 + 96 = 504.
  EXPECT_EQ(point.x, 408.0f + 32.0f * 3);
  EXPECT_EQ(point.y, 192.0f);
  Press(Cancel);
  Press(Third);
  EXPECT_EQ(menu.GetState(), &TBarnMenu::SocketView);
  EXPECT_EQ(menu.socketCursor, 0);
}

}  // namespace
}  // namespace barn_test
