// The return to the title: the question in the message window, its two
// answers and the cancel, and the way from the field to the title screen.
#include <gtest/gtest.h>

#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "EventCommand/TGameStateCommands.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Screen/TTitleLoop.h"
#include "pause_menu_fixture.h"

namespace pause_test {
namespace {

class ReturnTitleTest : public PauseMenuTest {
 protected:
  // The question asked and written out, the cursor on いいえ.
  TPauseMenu& Ask() {
    TPauseMenu& menu = Open();
    Settle();
    // Three presses take the cursor from row 0 to row 3, the return to the title.
    for (int k = 0; k < 3; ++k) Press(Down);
    Frame(Confirm);
    // Settle looks at the menu's state and moves and not at the message window, so the question
    // may still be being written when Ask returns.
    Settle();
    EXPECT_EQ(menu.GetState(), &TPauseMenu::ReturnTitleNo);
    return menu;
  }
  void WaitForTheQuestion() {
    // The window has commands as long as it is writing; the cap keeps a stuck window from hanging
    // the test.
    for (int frame = 0; frame < 200 && GetMessageWindow()->HasCommands(); ++frame) Frame();
  }
};

TEST_F(ReturnTitleTest, TheQuestionTakesNoInputWhileWrittenAndAConfirmAnswersNo) {
  ASSERT_TRUE(EnterField());
  TPauseMenu& menu = Ask();
  ASSERT_TRUE(GetMessageWindow()->HasCommands()) << "still writing";
  // If these presses were taken, Up would move to ReturnTitleYes and the confirm would go on to
  // ReturnTitleGo.
  Frame(Up);
  Frame(Confirm);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::ReturnTitleNo) << "dropped while written";
  WaitForTheQuestion();
  const TMessageWindow& window = *GetMessageWindow();
  EXPECT_EQ(window.lines[0], "タイトル画面に戻ります。");
  EXPECT_EQ(window.lines[1], "よろしいですか？");
  EXPECT_EQ(window.lines[2], "    はい");
  EXPECT_EQ(window.lines[3], "    いいえ");
  EXPECT_FLOAT_EQ(window.windowOpacity, 1.0f);

  Frame(Confirm);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::ReturnTitleClose);
  Settle();
  EXPECT_EQ(menu.GetState(), &TPauseMenu::TopLoop);
  EXPECT_EQ(menu.cursor, 3);
  Frame();
  const std::vector<Row> rows = Windows("loot");
  EXPECT_FLOAT_EQ(rows[3].alpha, 1.0f) << "タイトルへ lit";
  EXPECT_FLOAT_EQ(rows[0].x, 0.0f);
  for (int frame = 0; frame < 20; ++frame) Frame();
  EXPECT_FLOAT_EQ(GetMessageWindow()->windowOpacity, 0.0f) << "the window faded out";
}

TEST_F(ReturnTitleTest, TheAnswerMovesOnFreshPressesOnlyAndCancelClosesFromEither) {
  ASSERT_TRUE(EnterField());
  TPauseMenu& menu = Ask();
  WaitForTheQuestion();
  struct Step {
    uint32_t word;
    TPauseMenu::State after;
  };
  // The steps cover both ends: Down on the lower answer and Up on the upper one change nothing.
  // The last step cancels from yes; the cancel from no comes at the end of the test.
  const Step steps[] = {{Down, &TPauseMenu::ReturnTitleNo},  {Up, &TPauseMenu::ReturnTitleYes},
                        {Up, &TPauseMenu::ReturnTitleYes},   {Down, &TPauseMenu::ReturnTitleNo},
                        {Up, &TPauseMenu::ReturnTitleYes},   {Cancel, &TPauseMenu::ReturnTitleClose}};
  for (const Step& step : steps) {
    Frame(step.word);
    EXPECT_EQ(menu.GetState(), step.after);
    // The empty frame lets the button go; without it the two Ups in a row would be one held button
    // and not two presses.
    Frame();
  }
  Settle();
  // The closing left the cursor on row 3, so one confirm asks the question again.
  Press(Confirm);
  WaitForTheQuestion();
  game->HoldButtons(Up);  // held: no repeat, and nothing above はい
  game->Step(20);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::ReturnTitleYes);
  game->HoldButtons(Down);
  game->Step(20);
  game->HoldButtons(0);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::ReturnTitleNo);
  Frame(Cancel);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::ReturnTitleClose);
}

TEST_F(ReturnTitleTest, YesEndsTheMenuNextFrameKeepsTheFieldStoppedAndReachesTheTitle) {
  ASSERT_TRUE(EnterField());
  TPauseMenu& menu = Ask();
  WaitForTheQuestion();
  Frame(Up);
  // Taken before the confirm, so that the search below covers what the confirm and the frame after
  // it file.
  const uint32_t first = TEventCommand::PeekNextSerial();
  Frame(Confirm);
  EXPECT_EQ(menu.GetState(), &TPauseMenu::ReturnTitleGo);
  EXPECT_FALSE(menu.GetDoneFlag());
  // The confirm only switches the state; ReturnTitleGo runs in this frame and ends the menu.
  Frame();
  EXPECT_TRUE(menu.GetDoneFlag());
  EXPECT_EQ(FieldStopFlag, 1) << "kept until the scene changes";
  EXPECT_FALSE(GetInterfaceManager()->menuActive);
  EXPECT_EQ(GetInterfaceManager()->GetWindowListCount(), 0u);
  bool music = false;
  for (uint32_t serial = first; serial < TEventCommand::PeekNextSerial(); ++serial) {
    // A music command among the new serials is taken as the sign that the change to the title was
    // filed.
    music = music || dynamic_cast<TPlayMusicCommand*>(GetEventManager()->GetCommand(serial)) != nullptr;
  }
  EXPECT_TRUE(music) << "the title change was filed";
  // The change takes a number of frames, so the loop waits for the title loop to come to the
  // front, for 300 frames at most.
  for (int frame = 0; frame < 300 && game->FrontLoop<TTitleLoop>() == nullptr; ++frame) Frame();
  EXPECT_NE(game->FrontLoop<TTitleLoop>(), nullptr) << game->Log();
}

}  // namespace
}  // namespace pause_test
