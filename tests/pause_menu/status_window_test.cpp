// The status window: page turning with its wrap by the passive pages, the
// priority of left over right over cancel, its timing, its sounds and what
// its closing leaves.
#include <algorithm>

#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "status_fixture.h"

namespace pause_test {
namespace {

size_t Count(const std::vector<uint32_t>& ids, uint32_t id) { return std::count(ids.begin(), ids.end(), id); }

// With no passives the window has pages 0 to 3, and one passive adds page 4. Each case walks to
// page `from`, presses `word` and expects page `to`.
struct TurnCase {
  size_t passives;
  uint16_t from;
  uint32_t word;
  uint16_t to;
};

class StatusTurn : public StatusTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(StatusTurn, WrapsOverTheLastPage) {
  const TurnCase c = GetParam();
  SetPassiveCount(c.passives);
  ASSERT_NE(OpenStatusWindow(), nullptr) << game->Log();
  // Left wraps, so it reaches any page: with one passive, page 3 takes two presses, 0 to 4 to 3.
  // The bound of 8 makes a broken wrap fail at the assertion below instead of looping forever.
  for (int turns = 0; turns < 8 && menu->cursor != c.from; ++turns) Press(Left);
  ASSERT_EQ(menu->cursor, c.from);
  Press(c.word);
  EXPECT_EQ(menu->cursor, c.to);
  EXPECT_EQ(menu->GetState(), &TPauseMenu::StatusLoop);
}

// The last two cases press two buttons at once. Left with Right goes from 2 to 1, so left wins;
// Right with Cancel turns from 1 to 2 and the window stays open.
INSTANTIATE_TEST_SUITE_P(Pages, StatusTurn,
                         ::testing::Values(TurnCase{0, 0, Left, 3}, TurnCase{0, 3, Right, 0}, TurnCase{1, 3, Right, 4},
                                           TurnCase{1, 4, Right, 0}, TurnCase{0, 2, Left | Right, 1},
                                           TurnCase{0, 1, Right | Cancel, 2}));

TEST_F(StatusTest, OpensTurnsAndClosesOnItsFrameCounts) {
  ASSERT_NE(OpenPauseMenu(), nullptr) << game->Log();
  // Drops the sounds of the pause menu's own opening, so that the count below covers the status
  // window alone.
  TakeRequestedSe();
  Frame(Confirm);
  // The opening starts on the next frame and runs 21 more.
  for (int i = 0; i < 21; ++i) Frame(Cancel * (i % 2));
  // Cancel came on every other frame of the loop above and changed nothing: input is not read
  // during the opening.
  EXPECT_EQ(menu->GetState(), &TPauseMenu::StatusOpen);
  Frame();
  ASSERT_EQ(menu->GetState(), &TPauseMenu::StatusLoop);
  EXPECT_EQ(menu->cursor, 0);
  EXPECT_EQ(Count(TakeRequestedSe(), 9), 2u) << "the header's and the page's frame";

  // A turn holds input for the 20 frames after its press.
  Frame(Right);
  // These 19 frames put the next Right on the 20th frame after the first press, the last one on
  // which it is ignored.
  for (int i = 0; i < 19; ++i) Frame();
  Frame(Right);
  EXPECT_EQ(menu->cursor, 1);
  EXPECT_FALSE(menu->MovesRunning()) << "input is read again from the next frame";
  // Releases Right for a frame, so that the next one is a new press.
  Frame();
  Frame(Right);
  EXPECT_EQ(menu->cursor, 2);
  Settle();
  EXPECT_EQ(Count(TakeRequestedSe(), 9), 2u) << "each new page's frame";

  Frame(Cancel);
  ASSERT_EQ(menu->GetState(), &TPauseMenu::StatusClose);
  // The state changes on the 11th frame after the cancel, not the 10th.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(menu->GetState(), &TPauseMenu::StatusClose);
  Frame();
  EXPECT_EQ(menu->GetState(), &TPauseMenu::TopLoop);
  EXPECT_EQ(menu->cursor, 0);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{9}) << "the play-time box coming back";
  TInterfaceManager& ui = *GetInterfaceManager();
  for (const char* list : {"status", "status_0", "status_1", "status_2", "status_3"}) {
    EXPECT_TRUE(ui.GetWindowList(list)->empty()) << list;
    EXPECT_TRUE(ui.GetTextList(list)->empty()) << list;
  }
  // The top rows are back in place: the cursor's row 0 and the time box, row 4, are fully lit, the
  // other commands half lit.
  const std::vector<Row> rows = Windows("loot");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].x, 0.0f);
  EXPECT_EQ(rows[0].alpha, 1.0f);
  EXPECT_EQ(rows[1].alpha, 0.5f);
  EXPECT_EQ(rows[4].alpha, 1.0f);
}

TEST_F(StatusTest, ShowsTheClassAndReopensOnAFreshPageZero) {
  SetPassiveCount(1);
  ASSERT_NE(OpenStatusWindow(), nullptr) << game->Log();
  const std::vector<Row> header = Texts("status");
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0].text, GetStatusManager()->GetHeroStatus()->GetClassName());
  EXPECT_EQ(header[0].x, 240.0f);
  EXPECT_EQ(header[0].alpha, 1.0f);
  TInterfaceManager& ui = *GetInterfaceManager();
  EXPECT_EQ(ui.arrowMarkers[TInterfaceManager::LeftArrow].x, 153.0f);
  EXPECT_EQ(ui.arrowMarkers[TInterfaceManager::RightArrow].x, 472.0f);
  EXPECT_EQ(ui.arrowMarkers[TInterfaceManager::RightArrow].opacity, 1.0f);
  // The top screen's rows stay in their list while the status window is open, only invisible.
  for (const Row& row : Windows("loot")) EXPECT_EQ(row.alpha, 0.0f);

  Press(Left);
  ASSERT_EQ(menu->cursor, 4) << "the passive page";
  ASSERT_FALSE(ui.GetTextList("status_4")->empty());
  Press(Cancel);
  // Money changes while the window is closed, so page 0 shows 4321 only if its texts are built
  // again at the reopening.
  GetStatusManager()->GetHeroStatus()->SetMoney(4321);
  Press(Confirm);
  ASSERT_EQ(menu->GetState(), &TPauseMenu::StatusLoop);
  EXPECT_EQ(menu->cursor, 0);
  EXPECT_EQ(Texts("status_0")[1].text, "所持金　  4321ベル");
  EXPECT_TRUE(ui.GetTextList("status_4")->empty()) << "the page shown at the close";
}

}  // namespace
}  // namespace pause_test
