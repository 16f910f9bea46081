// The options screen: its opening, the minimap and help lines swapped on
// confirm, the closing back to the top screen, and the options the field and
// the save file keep.
#include <gtest/gtest.h>

#include "GameData/NewGameReset.h"
#include "GameData/SaveFile.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "pause_menu_fixture.h"

namespace pause_test {
namespace {

// The tests compare these labels whole, so the run of spaces before the value is part of what must
// match.
constexpr const char* Fixed = "ミニマップ表示        固定式";
constexpr const char* Rotating = "ミニマップ表示        回転式";
constexpr const char* Off = "ミニマップ表示            OFF";
constexpr const char* HelpOn = "ヘルプウィンドウ表示      ON";
constexpr const char* HelpOff = "ヘルプウィンドウ表示      OFF";

class OptionsTest : public PauseMenuTest {
 protected:
  // The menu open, the cursor on オプション and confirmed: the frame after
  // this one runs the options' opening first.
  TPauseMenu& ChooseOptions() {
    TPauseMenu& menu = Open();
    Settle();
    Press(Down);
    Press(Down);
    // Frame and not Press: Press would run on until the option screen waits, and the opening's
    // frames could no longer be counted.
    Frame(Confirm);
    return menu;
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const Row& row : Texts("opt")) labels.push_back(row.text);
    return labels;
  }
};

TEST_F(OptionsTest, TheOpeningSlidesTheLinesInWithTheirLabelsAndEndsAfter31Frames) {
  ASSERT_TRUE(EnterField());
  MinimapMode = 0;
  HelpFlag = 1;
  TPauseMenu& menu = ChooseOptions();
  Frame();  // the opening's first frame
  // 1 + 30 = 31 frames have now run and the state is still OptionOpen; the next frame is the one
  // that finds OptionLoop.
  Frames(30);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::OptionOpen);
  Frame();
  EXPECT_EQ(menu.GetState(), &TPauseMenu::OptionLoop);
  EXPECT_EQ(menu.cursor, 0);
  const std::vector<Row> texts = Texts("opt");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, Fixed);
  EXPECT_EQ(texts[1].text, HelpOn);
  EXPECT_FLOAT_EQ(texts[0].x, 192.0f);
  EXPECT_FLOAT_EQ(texts[0].alpha, 1.0f);
  EXPECT_FLOAT_EQ(texts[1].alpha, 0.5f);
  EXPECT_FLOAT_EQ(Windows("loot")[0].alpha, 0.0f) << "the rows moved aside";
}

TEST_F(OptionsTest, ConfirmsOnTheMinimapLineStepThroughTheThreeModesAndADamagedModeStepsToFixed) {
  ASSERT_TRUE(EnterField());
  struct Case {
    uint8_t from;
    uint8_t to;
    const char* label;
  };
  // The 7 also shows that the confirm reads the global itself: a copy left at 0 by the case before
  // would step to 1.
  const Case cases[] = {{0, 1, Rotating}, {1, 2, Off}, {2, 0, Fixed}, {7, 0, Fixed}};
  TPauseMenu& menu = ChooseOptions();
  Settle();
  for (const Case& c : cases) {
    MinimapMode = c.from;
    Press(Confirm);
    EXPECT_EQ(MinimapMode, c.to) << int{c.from};
    // HelpFlag is not set in this test, so the ON label relies on the new game starting with the
    // flag at 1.
    EXPECT_EQ(Labels(), (std::vector<std::string>{c.label, HelpOn})) << int{c.from};
    EXPECT_EQ(menu.GetState(), &TPauseMenu::OptionLoop);
  }
}

TEST_F(OptionsTest, DownAndConfirmInOneFrameSwapTheHelpLineTwiceBackAndAConfirmDuringASwapIsDropped) {
  ASSERT_TRUE(EnterField());
  HelpFlag = 1;
  TPauseMenu& menu = ChooseOptions();
  Settle();
  // The cursor moves before the confirm is handled, so the confirm falls on the help line although
  // the cursor stood on the minimap line.
  Frame(Down | Confirm);
  EXPECT_EQ(menu.cursor, 1);
  EXPECT_EQ(HelpFlag, 0) << "held from the frame of the confirm";
  // A frame with nothing held makes the next Confirm a new press, so it is the running swap that
  // drops it and not the button being held.
  Frame();
  Frame(Confirm);  // during the swap
  Settle();
  // Had the second confirm counted, the flag would be back at 1 here.
  EXPECT_EQ(HelpFlag, 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{Fixed, HelpOff}));
  Press(Confirm);
  EXPECT_EQ(HelpFlag, 1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{Fixed, HelpOn}));
}

TEST_F(OptionsTest, TheClosingTakes25FramesAndLightsOptionsAndTheNextOpeningKeepsTheLines) {
  ASSERT_TRUE(EnterField());
  MinimapMode = 0;
  TPauseMenu& menu = ChooseOptions();
  Settle();
  Press(Confirm);
  Frame(Cancel);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::OptionClose);
  Frame();  // the closing's first frame
  // 1 + 24 = 25 frames leave the state at OptionClose, and the 26th finds TopLoop with the cursor
  // on row 2, the options.
  Frames(24);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::OptionClose);
  Frame();
  EXPECT_EQ(menu.GetState(), &TPauseMenu::TopLoop);
  EXPECT_EQ(menu.cursor, 2);
  Frame();
  const std::vector<Row> rows = Windows("loot");
  EXPECT_FLOAT_EQ(rows[2].alpha, 1.0f);
  EXPECT_FLOAT_EQ(rows[0].alpha, 0.5f);
  EXPECT_FLOAT_EQ(rows[4].alpha, 1.0f) << "the play time is back";
  EXPECT_EQ(Texts("opt")[0].alpha, 0.0f) << "kept out of sight";

  // The cursor came back to row 2, so a confirm alone opens the options again; the mode went from
  // 0 to 1 before the closing, hence the rotating label.
  Frame(Confirm);
  Settle();
  EXPECT_EQ(Labels(), (std::vector<std::string>{Rotating, HelpOn})) << "the same lines slid in again";
}

TEST_F(OptionsTest, TheFieldDrawsTheMinimapInTheModeChosenAndTheSaveKeepsBoth) {
  ASSERT_TRUE(EnterField());
  struct Case {
    uint8_t from;
    bool shown;
  };
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    MinimapMode = c.from;
    // Set again in each round, so that the confirm on the help line ends at 0 both times.
    HelpFlag = 1;
    TPauseMenu& menu = ChooseOptions();
    Settle();
    Press(Confirm);
    Press(Down | Confirm);
    Press(Cancel);
    Press(Cancel);
    // The cap of 30 frames lets a menu that does not end fail the checks below instead of hanging
    // the test; menu is not read after this loop.
    for (int frame = 0; frame < 30 && !menu.GetDoneFlag(); ++frame) Frame();
    Frames(12);
    EXPECT_EQ(MinimapMode, c.from + 1);
    EXPECT_EQ(GetInterfaceManager()->IsMinimapShown(), c.shown) << int{c.from};
  }
  // The rounds end with mode 2 and help 0. Both differ from the reset values 0 and 1, so finding
  // them after LoadGame shows that they came from the save.
  EXPECT_EQ(HelpFlag, 0);
  SaveGame();
  ResetGameData();
  EXPECT_EQ(MinimapMode, 0);
  EXPECT_EQ(HelpFlag, 1);
  ASSERT_TRUE(LoadGame()) << game->Log();
  EXPECT_EQ(MinimapMode, 2);
  EXPECT_EQ(HelpFlag, 0);
}

}  // namespace
}  // namespace pause_test
