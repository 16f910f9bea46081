// The pause menu's command and top screen: the field loops start it through
// its script, the play time, the passive pages, the slide-in, the cursor, the
// map command and the cancel.
#include <gtest/gtest.h>

#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Global/PlayClock.h"
#include "Interface/TInterfaceManager.h"
#include "MapManager/TMapWindow.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "pause_menu_fixture.h"

namespace pause_test {
namespace {

using TopScreenTest = PauseMenuTest;

TEST_F(TopScreenTest, ThePlayTimeBoxCountsTheClockOnFromTheMarkAndWrapsAfter32Bits) {
  ASSERT_TRUE(EnterField());
  Open();
  Settle();
  // `total` is the time saved up to the mark and `sinceMark` the milliseconds since. The shown
  // time is their 32-bit sum.
  struct Case {
    uint32_t total, sinceMark;
    const char* shown;
  };
  // 86,399,000 + 999 is one millisecond short of a day, so no day part appears yet; 86,400,000
  // brings it in. The largest 32-bit value is 49 days, 17 hours, 2 minutes and 47 seconds, and one
  // millisecond more wraps to zero.
  const Case cases[] = {{0, 0, " 0 時間  0 分  0 秒"},
                        {86'399'000, 999, "23 時間 59 分 59 秒"},
                        {86'400'000, 0, "  1 日  0 時間  0 分  0 秒"},
                        {4'294'967'295u, 0, " 49 日 17 時間  2 分 47 秒"},
                        {4'294'967'295u, 1, " 0 時間  0 分  0 秒"}};
  for (const Case& c : cases) {
    // The box is written during the next frame, at the clock of that frame.
    PlayTime = c.total;
    PlayTimeStart = game->Clock() - c.sinceMark;
    Frame();
    // The time box is the last entry of the "loot" list, after the four command labels.
    EXPECT_EQ(Texts("loot").back().text, c.shown) << c.total << " + " << c.sinceMark;
    EXPECT_EQ(FormatPlayTime(c.total + c.sinceMark), c.shown);
  }
}

TEST_F(TopScreenTest, ThePassivePagesCountTwelveAPageWithAnEmptyLastOneAfterAFullPage) {
  ASSERT_TRUE(EnterField());
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  struct Case {
    uint32_t inForce;
    uint16_t pages;
  };
  for (const Case c : {Case{0, 0}, Case{12, 2}, Case{13, 2}, Case{34, 3}}) {
    // Sets the ids up to `inForce` and clears the rest, so no case inherits passives from the one
    // before.
    for (uint32_t id = 1; id <= TPauseMenu::LastPassiveId; ++id) hero.SetPassive(id, id <= c.inForce, 1.0f);
    // The constructor alone collects the passives and counts the pages; no frame has to run. The
    // count is n / 12 + 1, so 12 gives 2 and 34 gives 3, but none in force gives 0 pages.
    TPauseMenu menu(0);
    EXPECT_EQ(menu.passivePageCount, c.pages) << c.inForce;
    ASSERT_EQ(menu.passives.size(), c.inForce);
    for (uint32_t k = 0; k < c.inForce; ++k) EXPECT_EQ(menu.passives[k], k + 1);
  }
}

TEST_F(TopScreenTest, ThePauseButtonDarkensTheFieldThenSlidesTheRowsAndTheTimeIn) {
  ASSERT_TRUE(EnterField());
  TPauseMenu& menu = Open();
  EXPECT_EQ(FieldStopFlag, 1);
  EXPECT_FLOAT_EQ(GetInterfaceManager()->fadeLevel, 0.5f) << "the darkening runs before the menu";
  EXPECT_EQ(menu.GetState(), &TPauseMenu::TopOpen);
  const std::vector<Row> before = Windows("loot");
  // Four command rows come first and the time box last. The row indices in these tests rely on
  // that order.
  ASSERT_EQ(before.size(), 5u);
  EXPECT_EQ(before[0].text, "loot0");
  EXPECT_EQ(before[1].text, "loot0");
  EXPECT_EQ(before[2].text, "loot1");
  EXPECT_EQ(before[3].text, "loot2");
  EXPECT_EQ(before[4].text, "time");

  // The loop state is installed on the tenth frame but first runs on the eleventh, which is why
  // row 0 still has alpha 0.5 here and gains its first 0.05 only after one more frame.
  Frames(10);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::TopLoop) << "installed as the last move lands";
  EXPECT_FLOAT_EQ(Windows("loot")[0].alpha, 0.5f) << "not run yet";
  Frame();
  EXPECT_FLOAT_EQ(Windows("loot")[0].alpha, 0.55f) << "the loop's first frame lights row 1";
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{9}) << "the time box's frame alone sounds";

  const std::vector<Row> texts = Texts("loot");
  const std::vector<Row> windows = Windows("loot");
  const char* labels[] = {"ステータス", "地図", "オプション", "タイトルへ"};
  for (size_t row = 0; row < 4; ++row) {
    EXPECT_EQ(texts[row].text, labels[row]);
    EXPECT_FLOAT_EQ(windows[row].x, 0.0f);
    // The rows stand 32 apart: 352, 384, 416 and 448.
    EXPECT_FLOAT_EQ(windows[row].y, 352.0f + 32.0f * row);
    EXPECT_FLOAT_EQ(texts[row].alpha, windows[row].alpha);
  }
  EXPECT_FLOAT_EQ(windows[4].alpha, 1.0f);
  EXPECT_FLOAT_EQ(windows[4].x, 192.0f);
  EXPECT_FLOAT_EQ(windows[4].y, 224.0f);
  EXPECT_TRUE(GetInterfaceManager()->menuActive);
}

TEST_F(TopScreenTest, F2StartsTheQuickFormThroughTheScriptOncePerPress) {
  ASSERT_TRUE(EnterField(false));
  // Commands take their serials from a running counter, so the range from here to the later peek
  // covers every command made during the three frames.
  const uint32_t first = TEventCommand::PeekNextSerial();
  game->ScriptKeys({{F2}, {F2}, {F2}});
  game->Step(3);
  std::vector<uint8_t> made;
  for (uint32_t serial = first; serial < TEventCommand::PeekNextSerial(); ++serial) {
    // The cast gives null for commands of other types, which are skipped.
    if (auto* menu = dynamic_cast<TPauseMenu*>(GetEventManager()->GetCommand(serial))) {
      made.push_back(menu->GetQuickFlag());
    }
  }
  EXPECT_EQ(made, std::vector<uint8_t>{1}) << "one quick menu for the held key";
  EXPECT_EQ(GetEventManager()->GetStartedEvents().back(), TEventManager::StartedEvent("PauseMenu", "Skip"));
}

TEST_F(TopScreenTest, DownHeldMovesOnTheFirstFrameThenEverySecondFromTheTenthWithoutWrapOrSound) {
  ASSERT_TRUE(EnterField());
  TPauseMenu& menu = Open();
  Settle();
  TakeRequestedSe();
  std::vector<uint16_t> rows;
  for (int frame = 0; frame < 16; ++frame) {
    Frame(Down);
    rows.push_back(menu.cursor);
  }
  // The first frame moves to 1. After ten held frames the repeat moves to 2, and two frames later
  // to 3; the next repeat finds the cursor on the last row and leaves it there.
  EXPECT_EQ(rows, (std::vector<uint16_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 3, 3}));
  Frame();
  Frame(Down);
  EXPECT_EQ(menu.cursor, 3) << "no wrap at the bottom";
  // Three separate presses bring the cursor from 3 to 0. The fourth, after the loop, tests the
  // upper end.
  for (int frame = 0; frame < 3; ++frame) {
    Frame(Up);
    Frame();
  }
  Frame(Up);
  EXPECT_EQ(menu.cursor, 0) << "no wrap at the top";
  EXPECT_TRUE(TakeRequestedSe().empty());

  Frame();
  // The idle frame before makes this a new press. Down is handled first, so Confirm starts neither
  // the command left nor the one reached.
  Frame(Down | Confirm);
  EXPECT_EQ(menu.cursor, 1);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::TopLoop) << "a move ignores the confirm";
}

TEST_F(TopScreenTest, TheMapCommandOpensTheMapScreenOnAMapAndTheMenuWaitsForIt) {
  // A field entered with false has a map to open; the default one, used in the refusal test below,
  // has none.
  ASSERT_TRUE(EnterField(false));
  TPauseMenu& menu = Open();
  Settle();
  Press(Down);
  Frame(Confirm);
  ASSERT_TRUE(GetMapWindow()->IsOpen());
  // The tracker's frame number advances only when the menu runs, so an unchanged number over five
  // frames shows that the menu is held.
  const uint32_t menuFrames = menu.tracker.frame;
  Frames(5);
  EXPECT_EQ(menu.tracker.frame, menuFrames) << "the map screen alone runs";
  Frame(Cancel);  // the ring button's release closes the map screen
  Frame();
  ASSERT_FALSE(GetMapWindow()->IsOpen());
  Frames(3);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::TopLoop);
  EXPECT_EQ(menu.cursor, 1);
  const std::vector<Row> windows = Windows("loot");
  // Only a lower bound is checked, since the row under the cursor brightens over several frames.
  EXPECT_GT(windows[1].alpha, 0.5f);
  EXPECT_FLOAT_EQ(windows[0].alpha, 0.5f);
}

TEST_F(TopScreenTest, TheMapCommandWhereTheFieldHasNoMapOnlyShowsTheRefusal) {
  ASSERT_TRUE(EnterField());
  TPauseMenu& menu = Open();
  Settle();
  Press(Down);
  Frame(Confirm);
  EXPECT_FALSE(GetMapWindow()->IsOpen());
  TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  // The notice may be on show already or queued behind another one, and either counts. The queue
  // is tested for being empty before its last entry is read.
  const bool shown = banner.GetCurrentText() == TMapWindow::RefusalNotice ||
                     (!banner.GetWaiting().empty() && banner.GetWaiting().back() == TMapWindow::RefusalNotice);
  EXPECT_TRUE(shown);
  // Releases Confirm before the next press.
  Frame();
  Press(Down);
  EXPECT_EQ(menu.cursor, 2) << "the top screen stays usable";
}

TEST_F(TopScreenTest, CancelSlidesOutAndGivesTheFieldBackTenFramesLaterThenTheScreenBrightens) {
  ASSERT_TRUE(EnterField());
  TPauseMenu& menu = Open();
  Settle();
  // The cancel frame only switches the state. The slide-out starts on the following frame, and the
  // menu is done ten frames after that.
  Frame(Cancel);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::TopClose);
  Frame();  // the slide-out starts
  Frames(9);
  EXPECT_FALSE(menu.GetDoneFlag());
  EXPECT_EQ(FieldStopFlag, 1);
  Frame();
  EXPECT_TRUE(menu.GetDoneFlag());
  EXPECT_EQ(FieldStopFlag, 0);
  EXPECT_FALSE(GetInterfaceManager()->menuActive);
  EXPECT_EQ(GetInterfaceManager()->GetWindowListCount(), 0u);
  EXPECT_EQ(GetInterfaceManager()->GetTextListCount(), 0u);
  // The menu's script still has the brightening to run after the menu is done. The bound of 30
  // frames turns a script that never ends into a failed assertion.
  for (int frame = 0; frame < 30 && GetEventManager()->IsBusy(); ++frame) Frame();
  EXPECT_FALSE(GetEventManager()->IsBusy());
  EXPECT_FLOAT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
}

}  // namespace
}  // namespace pause_test
