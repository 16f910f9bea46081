// The command's frame and move stepper, and the top screen of the four
// categories.
#include "Char/composite/TButtonEvent.h"
#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "item_menu_fixture.h"

namespace menu_test {
namespace {

// The answer is true when no move is left, which also holds for a menu that has none yet. A move
// with a delay of 2 and a length of 5 takes seven calls: six answer false, and the seventh brings
// the window to x 40, empties the list and answers true.
TEST_F(ItemMenuTest, StepMovesEmptiesAListOnlyWhenItsLastMoveHasArrived) {
  TMainMenu& menu = Open();
  EXPECT_TRUE(menu.StepMoves());
  TWindowList& list = *GetInterfaceManager()->GetWindowList("probe");
  list.emplace_back("a", "m96x32", 0.0f, 0.0f, 0.0f, 0, 48);
  // The move keeps a pointer to the window, so the window must stay in its list until the move has
  // arrived.
  menu.slides.windowMoves.push_back(TMainMenu::WindowMove().Set(&list.back(), 0, 0, 0, 40, 0, 1, 5, 2, 1));
  for (int call = 1; call <= 6; ++call) EXPECT_FALSE(menu.StepMoves()) << call;
  EXPECT_TRUE(menu.StepMoves());
  EXPECT_TRUE(menu.slides.windowMoves.empty());
  EXPECT_EQ(list.back().x, 40.0f);
}

// The sound belongs to the first step after the delay, not to the moment the move is added. With a
// delay of 1 the first call is silent and the second asks for sound 9. Fading from 0.5 to 0 is a
// way out and stays silent although the same window is moved.
TEST_F(ItemMenuTest, AFramedWindowSoundsAtTheFirstStepOfAMoveIntoViewAndNeverOnTheWayOut) {
  TMainMenu& menu = Open();
  TWindowList& list = *GetInterfaceManager()->GetWindowList("probe");
  list.emplace_back("a", "128x32", 0.0f, 0.0f, 0.0f, 0, 48);
  menu.slides.windowMoves.push_back(TMainMenu::WindowMove().Set(&list.back(), 0, 0, 0, 0, 0, 0.5f, 5, 1, 1));
  menu.StepMoves();
  EXPECT_TRUE(TakeRequestedSe().empty()) << "still waiting";
  menu.StepMoves();
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{9});
  // Runs the move to its end, so that the one added below starts with an empty list.
  while (!menu.StepMoves()) {
  }
  EXPECT_TRUE(TakeRequestedSe().empty());
  menu.slides.windowMoves.push_back(TMainMenu::WindowMove().Set(&list.back(), 0, 0, 0.5f, 0, 0, 0, 5, 0, 1));
  while (!menu.StepMoves()) {
  }
  EXPECT_TRUE(TakeRequestedSe().empty());
}

TEST_F(ItemMenuTest, TheMenuButtonOnTheTopScreenEndsTheMenuAndGivesTheFieldBackInTheDoneFrame) {
  Bag({3200, 4103});
  TItemManager& items = *GetItemManager();
  // The test relies on the bag being walked in the order of creation, weapon first and ring
  // second.
  items.SetEquipped(TItem::KindWeapon, 0, items.GetBag().begin()->second);
  items.SetEquipped(TItem::KindRing, 0, std::next(items.GetBag().begin())->second);
  // A weapon release waiting in the hero's attack queue.
  TButtonTracker& tracker = *SharedButtonTracker;
  // The tracker is set by hand to look like a button let go after three frames, which is what
  // AddAttackQueue reads; it is cleared again so that the menu does not see it.
  tracker.buttons = TrackerReleased;
  tracker.holdFrames[0] = 3;
  hero->GetButtonEvent().AddAttackQueue();
  tracker.buttons = 0;
  ASSERT_EQ(hero->GetButtonEvent().GetQueueLength(), 1u);

  Open();
  Frame();
  Settle();
  TakeRequestedSe();
  EXPECT_EQ(FieldControlFlag, 0);
  EXPECT_TRUE(GetInterfaceManager()->menuActive);
  // Ending takes several frames. Until the last of them the field stays locked and the request
  // stands; the frame that answers true changes both, clears the windows and drops the queued
  // attack, so the hero does not strike as the menu closes.
  bool ended = Frame(MenuButton);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{3});
  for (int frame = 0; frame < 20 && !ended; ++frame) {
    ended = Frame();
    if (!ended) {
      EXPECT_EQ(FieldControlFlag, 0);
      EXPECT_EQ(MenuRequestFlag, 1);
    }
  }
  ASSERT_TRUE(ended);
  EXPECT_EQ(FieldControlFlag, 1);
  EXPECT_EQ(MenuRequestFlag, 0);
  EXPECT_FALSE(GetInterfaceManager()->menuActive);
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
  EXPECT_EQ(GetInterfaceManager()->GetWindowListCount(), 0u);
  // Calling an ended menu again is allowed and gives the same answer.
  EXPECT_TRUE(Frame()) << "an ended menu stays ended";
}

// Game over skips the closing slides: one frame clears both kinds of lists, hides the message
// window and gives the field back.
TEST_F(ItemMenuTest, GameOverClosesTheMenuAtOnce) {
  Open();
  Frame();
  // Made visible first, so that the 0 below shows it was really hidden.
  GetMessageWindow()->windowOpacity = 1.0f;
  GameOverFlag = 1;
  EXPECT_TRUE(Frame());
  EXPECT_EQ(GetInterfaceManager()->GetWindowListCount(), 0u);
  EXPECT_EQ(GetInterfaceManager()->GetTextListCount(), 0u);
  EXPECT_EQ(GetMessageWindow()->windowOpacity, 0.0f);
  EXPECT_EQ(MenuRequestFlag, 0);
  EXPECT_EQ(FieldControlFlag, 1);
  GameOverFlag = 0;
}

TEST_F(ItemMenuTest, TheSlideInEndsWithDimmedRowsAndHoldingDownRepeatsEverySecondFrameFromTheTenth) {
  TMainMenu& menu = Open();
  Frame();
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{2});
  // Starts at 1 because the frame that opened the menu has already run.
  int frames = 1;
  while (menu.GetState() == &TMainMenu::TopOpen) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 9) << "the first frame and eight of slide";
  for (const Row& row : Windows("loot")) {
    EXPECT_EQ(row.x, 0.0f) << row.text;
    EXPECT_EQ(row.alpha, 0.5f) << row.text;
  }
  // Records the frames in which the held key moved the cursor. It moves at once, waits until frame
  // 10 and then repeats every second frame; after 12 the cursor is on the last of the four
  // categories and stays there, without wrapping and without further sounds.
  std::vector<int> moves;
  for (int frame = 0; frame < 30; ++frame) {
    const uint16_t before = menu.cursor;
    Frame(Down);
    if (menu.cursor != before) moves.push_back(frame);
  }
  EXPECT_EQ(moves, (std::vector<int>{0, 10, 12}));
  EXPECT_EQ(menu.cursor, 3);
  EXPECT_EQ(TakeRequestedSe(), (std::vector<uint32_t>{4, 4, 4}));
  // The mask follows the cursor, so it has to be that of the fourth category by now.
  EXPECT_EQ(menu.categoryMask, 0x20u);
  EXPECT_FLOAT_EQ(Windows("loot")[3].alpha, 1.0f);
}

// A confirm given while the rows are still sliding is kept, not lost. It does not cut the slide
// short: the top loop is reached first, and its first frame opens the list although the key has
// long been released. The two sounds are those of the opening and of the confirm.
TEST_F(ItemMenuTest, AConfirmDuringTheSlideInOpensTheListWhenTheSlideEnds) {
  Bag({1008});
  TMainMenu& menu = Open();
  Frame();
  Frame(Confirm);
  while (menu.GetState() == &TMainMenu::TopOpen) Frame();
  EXPECT_EQ(menu.GetState(), &TMainMenu::TopLoop);
  Frame();
  EXPECT_EQ(menu.GetState(), &TMainMenu::ItemListOpen);
  EXPECT_EQ(TakeRequestedSe(), (std::vector<uint32_t>{2, 2}));
}

}  // namespace
}  // namespace menu_test
