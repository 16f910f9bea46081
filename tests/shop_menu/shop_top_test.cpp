// The shop command's frame and its top menu: the header, the two rows with
// their highlight, the press rules, leaving the shop, an unknown shop, and
// the allocations of the screens' idle frames.
#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "shop_menu_fixture.h"
#include "support/counted_allocations.h"

namespace shop_menu_test {
namespace {

// The rows' alphas are compared with exact values, so twelve further keyless frames pass first and
// the highlight is read at rest: 1.0 on the lit row, 0.5 on the other.
TEST_F(ShopMenuTest, TheTopMenuRestsWithBuyLitAndMovesOnceToSellWhileDownIsHeld) {
  Money(1234);
  Open(1);
  Frame(Confirm);  // keys are not read while the menu slides in
  Settle();
  ASSERT_EQ(Menu().GetState(), &TShopMenu::TopMenuInput);
  for (int frame = 0; frame < 12; ++frame) Frame();
  const std::vector<Row> texts = Texts("loot");
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, "武器屋");
  EXPECT_EQ(texts[1].text, "所持金   1234ベル");
  const std::vector<Row> windows = Windows("loot");
  // One x, y pair for each text in list order: the header's two windows side by side at y 0, then
  // the two rows at x 32, 32 apart in y.
  const float rests[4][2] = {{0, 0}, {480, 0}, {32, 96}, {32, 128}};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(windows[k].x, rests[k][0]) << k;
    EXPECT_EQ(windows[k].y, rests[k][1]) << k;
  }
  EXPECT_FLOAT_EQ(texts[2].alpha, 1.0f);
  EXPECT_FLOAT_EQ(texts[3].alpha, 0.5f);
  // Discards the sounds asked for while the menu opened, so the check after the loop sees just
  // those of the held Down.
  TakeRequestedSe();
  // Thirty frames with the key down give one sound and cursor row 1. A cursor that wrapped or kept
  // repeating would ask for more.
  for (int frame = 0; frame < 30; ++frame) Frame(Down);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{4}) << "one move: there is no third row";
  EXPECT_EQ(Menu().cursorRow, 1);
  EXPECT_FLOAT_EQ(Texts("loot")[3].alpha, 1.0f);
  EXPECT_FLOAT_EQ(Texts("loot")[2].alpha, 0.5f);
}

TEST_F(ShopMenuTest, ConfirmWithADirectionHeldOrWithCancelDoesNothing) {
  Open(1);
  Frame();
  Settle();
  TakeRequestedSe();
  // The keyless frame after each pair releases the buttons, so the second pair arrives as a new
  // press and not as a held one.
  Frame(Confirm | Right);
  Frame(0);
  Frame(Confirm | Cancel);
  Frame(0);
  EXPECT_EQ(Menu().GetState(), &TShopMenu::TopMenuInput);
  EXPECT_TRUE(TakeRequestedSe().empty());
}

TEST_F(ShopMenuTest, LeavingClearsEveryListAndHandsThePadBackOnTheLastFrame) {
  Open(1);
  Frame();
  Settle();
  TMessageWindow& window = *GetMessageWindow();
  // Text and full opacity are put in by hand, so that the clearing and the fade have something to
  // remove.
  window.lines[0] = "いらっしゃい";
  window.windowOpacity = 1.0f;
  TakeRequestedSe();
  // The frame's result tells that the shop has ended. It is carried into the loop, which gives the
  // slide out at most 30 frames, so a shop that never ends fails the assertion below and does not
  // hang.
  bool ended = Frame(Cancel);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{3});
  for (int frame = 0; frame < 30 && !ended; ++frame) {
    ended = Frame();
    // The flag is checked on unfinished frames alone, because the frame that ends the shop is also
    // the one that sets it back to 1.
    if (!ended) {
      EXPECT_EQ(FieldControlFlag, 0);
    }
  }
  ASSERT_TRUE(ended);
  EXPECT_EQ(FieldControlFlag, 1);
  EXPECT_FALSE(GetInterfaceManager()->menuActive);
  EXPECT_EQ(GetInterfaceManager()->GetWindowListCount(), 0u);
  EXPECT_EQ(GetInterfaceManager()->GetTextListCount(), 0u);
  EXPECT_EQ(window.lines[0], "") << "the window was cleared";
  // The lines are cleared by the time the shop ends, but the opacity comes down as the window runs
  // its commands, so the test runs twelve rounds of them itself.
  for (int frame = 0; frame < 12; ++frame) window.RunCommands();
  EXPECT_EQ(window.windowOpacity, 0.0f) << "and faded out";
}

TEST_F(ShopMenuTest, AShopTheTableLacksEndsOnItsFirstFrame) {
  Open(9);
  EXPECT_EQ(Menu().GetShopRecord(), nullptr);
  EXPECT_TRUE(Frame());
  EXPECT_EQ(FieldControlFlag, 1);
  EXPECT_EQ(GetInterfaceManager()->GetWindowListCount(), 0u);
}

TEST_F(ShopMenuTest, TheIdleFramesOfEveryInputScreenAllocateNothing) {
  Stock(1, 3200, 9);
  Open(1);
  Frame();
  Settle();
  // Counts the allocations of one keyless frame. The presses that change screens stay outside the
  // lambda, since entering a screen may allocate and resting on it may not.
  const auto idle = [&] { return vorn_bench::CountAllocations([&] { Frame(); }); };
  EXPECT_EQ(idle(), 0) << "top menu";
  Press(Confirm);
  EXPECT_EQ(idle(), 0) << "categories";
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::StockListInput);
  EXPECT_EQ(idle(), 0) << "stock list";
  Press(Right);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SocketViewInput);
  EXPECT_EQ(idle(), 0) << "socket view";
}

TEST_F(ShopMenuTest, AnIdleFrameOfTheItemViewAllocatesNothing) {
  EmptyBag();
  ToStorage(3200, 20);
  ToStorage(4103, 20);
  OpenSellSource(1, 4);
  Press(Right);
  Press(Right);
  // Makes sure both presses of Right were taken before the list is measured, as a zero count on
  // some other list would prove nothing here.
  ASSERT_EQ(Menu().kindMask, 0x8u);
  const auto idle = [&] { return vorn_bench::CountAllocations([&] { Frame(); }); };
  EXPECT_EQ(idle(), 0) << "storage list";
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &TShopMenu::SellItemInput);
  EXPECT_EQ(idle(), 0) << "item view";
  Press(Right);
  EXPECT_EQ(idle(), 0) << "socket view";
}

TEST_F(ShopMenuTest, TheAlchemistHoldsTheFieldIsHeldWhileItRunsAndAnIdleFrameAllocatesNothing) {
  EmptyBag();
  ToBag(5001, 9);
  OpenBuildUp();
  Frame();
  Settle();
  EXPECT_EQ(FieldControlFlag, 0);
  const auto idle = [&] { return vorn_bench::CountAllocations([&] { Frame(); }); };
  EXPECT_EQ(idle(), 0) << "browse";
  Press(Confirm);
  EXPECT_EQ(idle(), 0) << "pick";
  // The first Cancel goes back from the pick to browsing, where Right still changes the source.
  // The second one, pressed while browsing, ends the screen.
  Press(Cancel);
  Press(Right);
  EXPECT_EQ(BuildUp().source, 1);
  Press(Cancel);
  EXPECT_TRUE(BuildUp().GetDoneFlag());
  EXPECT_EQ(FieldControlFlag, 1) << "on the done frame";
  EXPECT_EQ(GetInterfaceManager()->GetTextListCount(), 0u);
}

}  // namespace
}  // namespace shop_menu_test
