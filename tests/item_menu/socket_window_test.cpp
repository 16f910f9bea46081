// The socket window of a weapon: its pictures, its cursor and its way out.
#include "Interface/TInterfaceManager.h"
#include "item_menu_fixture.h"

namespace menu_test {
namespace {

// Checks what the menu shows and where its cursor goes once a weapon's sockets are opened from its
// action list. SetUp builds one worn weapon with a mix of open, closed, filled and empty sockets,
// and OpenSockets walks the menu to the window. The tests then press buttons and read the menu
// state, the "hole" window list, the arrow marker, the "exp" text and the requested sounds. Socket
// numbers run from 0 to 4 along the upper row and from 5 to 9 along the lower one.
class SocketWindowTest : public ItemMenuTest {
 protected:
  // A worn weapon (its only entry is 詳細) with a skill in socket 0 and a
  // reinforcement item in socket 5; socket 1 holds a skill though closed.
  void SetUp() override {
    ItemMenuTest::SetUp();
    // A fatal assertion leaves just the function it stands in, so without this check a failed base
    // SetUp would carry on here.
    if (HasFatalFailure()) return;
    weapon = Bag({3200})[0];
    TItemManager& items = *GetItemManager();
    items.SetEquipped(TItem::KindWeapon, 0, items.GetItem(weapon));
    TItem& item = Item(weapon);
    // Open both rows first: closing upper 1 and lower 4 further down would be undone if it came
    // before this loop.
    for (int k = 0; k < TItem::SocketCount; ++k) {
      item.sockets[k] = 1;
      item.lowerSockets[k] = 1;
    }
    skill = items.CreateItem(6101)->serial;
    stone = items.CreateItem(5001)->serial;
    closedSkill = items.CreateItem(6201)->serial;
    item.socketSerials[0] = skill;
    item.lowerSocketSerials[0] = stone;
    item.sockets[1] = 0;
    item.socketSerials[1] = closedSkill;
    item.lowerSockets[4] = 0;
  }

  void OpenSockets() {
    OpenActions(1, 0);
    Press(Confirm);
    // Drops the sounds made on the way, so a test sees those of its own presses.
    TakeRequestedSe();
  }

  uint32_t weapon = 0, skill = 0, stone = 0, closedSkill = 0;
};

TEST_F(SocketWindowTest, TheWindowOpensOnTheFirstSocketWithThePicturesOfWhatIsSet) {
  OpenSockets();
  EXPECT_EQ(Menu().GetState(), &TMainMenu::HoleLoop);
  EXPECT_EQ(Menu().socketCursor, 0);
  const TArrowMarker& marker = GetInterfaceManager()->arrowMarkers[TInterfaceManager::PointArrow];
  EXPECT_EQ(marker.x, 236.0f);
  EXPECT_EQ(marker.y, 208.0f);
  EXPECT_FLOAT_EQ(marker.opacity, 0.3f);
  const TWindowList& hole = *GetInterfaceManager()->GetWindowList("hole");
  std::vector<std::string> names;
  for (const TMenuWindow& w : hole) names.push_back(w.name);
  const std::string skillPicture = Item(skill).iconName;
  const std::string stonePicture = Item(stone).iconName;
  // The number at the end of the last four names is the socket. They come column by column: 0 and
  // 5, then 1, then 9, which is the closed lower socket 4. Closed socket 1 shows its skill's
  // picture, and open empty sockets add no entry.
  EXPECT_EQ(names, (std::vector<std::string>{"left", "right", "skill1", "skill2", "skill3", "skill4", "skill5", "build1",
                                             "build2", "build3", "build4", "build5", skillPicture + "0",
                                             stonePicture + "5", Item(closedSkill).iconName + "1", "null9"}));
  for (const TMenuWindow& w : hole) EXPECT_EQ(w.alpha, 1.0f) << w.name;
  EXPECT_EQ(hole.back().x, 238.0f + 32.0f * 4);
  EXPECT_EQ(hole.back().y, 240.0f);
  EXPECT_TRUE(Shows(hole.back(), "hole_void00"));
  // The panel is the skill's.
  const std::vector<Row> lines = Texts("exp");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().alpha, 1.0f);
}

TEST_F(SocketWindowTest, TheCursorStopsAtTheRowEndsSilently) {
  OpenSockets();
  Press(Down);
  EXPECT_EQ(Menu().socketCursor, 5);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{4});
  Press(Left);
  Press(Down);
  EXPECT_EQ(Menu().socketCursor, 5);
  EXPECT_TRUE(TakeRequestedSe().empty());
  Press(Up);
  // Four steps from 0 reach 4, the end of the upper row. Their sounds are dropped before the two
  // blocked presses, which must ask for none.
  for (int k = 0; k < 4; ++k) Press(Right);
  EXPECT_EQ(Menu().socketCursor, 4);
  TakeRequestedSe();
  Press(Right);
  Press(Up);
  EXPECT_EQ(Menu().socketCursor, 4);
  EXPECT_TRUE(TakeRequestedSe().empty());
  const TArrowMarker& marker = GetInterfaceManager()->arrowMarkers[TInterfaceManager::PointArrow];
  EXPECT_EQ(marker.x, 236.0f + 32.0f * 4);
}

TEST_F(SocketWindowTest, CancelGivesTheItemsPanelBackAndTheMenuButtonEndsTheMenu) {
  OpenSockets();
  Press(NextView);  // no view change here
  Press(Cancel);
  // The single sound belongs to Cancel; NextView before it asked for none.
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{3});
  EXPECT_EQ(Menu().GetState(), &TMainMenu::ItemActionLoop);
  EXPECT_TRUE(GetInterfaceManager()->GetWindowList("hole")->empty());
  const TArrowMarker& marker = GetInterfaceManager()->arrowMarkers[TInterfaceManager::PointArrow];
  EXPECT_EQ(marker.opacity, 0.0f);
  const std::vector<Row> lines = Texts("exp");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().alpha, 1.0f);

  Press(Confirm);
  EXPECT_EQ(Menu().GetState(), &TMainMenu::HoleLoop);
  Frame(MenuButton);
  // The menu may take some frames to end. The cap of 60 makes a menu that stays open fail at the
  // next check instead of hanging the test.
  for (int frame = 0; frame < 60 && !Menu().GetDoneFlag(); ++frame) Frame();
  EXPECT_TRUE(Menu().GetDoneFlag());
}

TEST_F(SocketWindowTest, AnItemWithEverySocketClosedShowsTenClosedPicturesAndNoPanel) {
  TItem& item = Item(weapon);
  for (int k = 0; k < TItem::SocketCount; ++k) {
    item.sockets[k] = item.lowerSockets[k] = 0;
    item.socketSerials[k] = item.lowerSocketSerials[k] = 0;
  }
  OpenSockets();
  size_t closed = 0;
  for (const TMenuWindow& w : *GetInterfaceManager()->GetWindowList("hole")) closed += Shows(w, "hole_void00") ? 1 : 0;
  EXPECT_EQ(closed, 10u);
  // Holds with no lines at all as well as with lines faded out.
  for (const Row& line : Texts("exp")) EXPECT_LE(line.alpha, 0.0f);
}

}  // namespace
}  // namespace menu_test
