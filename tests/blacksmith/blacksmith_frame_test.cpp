// The command's move stepper, its item rows and repair prices, and the top
// screen's cursor, confirm and close.
#include <functional>

#include "Common/vornString.h"
#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "blacksmith_fixture.h"

namespace blacksmith_test {
namespace {

using vornSDK::Common::MakeString;

TEST_F(BlackSmithTest, TheMoveStepperReportsIdleOnlyWithNoMoveAndTheWaitCounterRunDown) {
  struct Case {
    const char* name;
    uint32_t waitCounter;
    const char* frame;  // a window moved, or none
    float fromAlpha, toAlpha;
    uint16_t steps, delay;
    Sounds sounds;
    int soundFrame;  // the call that asks for them
  };
  // A move of 3 steps after a delay of 2 takes 3 + 2 = 5 calls, and the fade-in asks for sound 9
  // on call 3, the first one past the delay. The fade-out and the fade of a single step are
  // silent.
  const Case cases[] = {
      {"no moves, counter 1", 1, nullptr, 0, 0, 0, 0, {}, 0},
      {"a framed window fading in", 0, "128x32", 0.0f, 1.0f, 3, 2, {9}, 3},
      {"a framed window fading out", 0, "128x32", 1.0f, 0.0f, 3, 2, {}, 0},
      {"a framed window of one step", 0, "128x32", 0.0f, 1.0f, 1, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBlackSmithMenu& menu = Open();
    menu.waitCounter = c.waitCounter;
    // Without a window the counter alone decides: the one call takes it from 1 to 0 and already
    // reports idle.
    int frames = 1;
    if (c.frame != nullptr) {
      TWindowList& list = *GetInterfaceManager()->GetWindowList("probe");
      list.clear();
      list.emplace_back("a", c.frame, 0.0f, 0.0f, c.fromAlpha, 0, 48);
      // The move keeps a pointer to the window in the list, so the list must stay as it is until
      // the move has ended.
      menu.slides.windowMoves.push_back(
          TBlackSmithMenu::WindowMove().Set(&list.back(), 0, 0, c.fromAlpha, 0, 0, c.toAlpha, c.steps, c.delay, 1));
      frames = c.steps + c.delay;
    }
    // Throws away sounds requested earlier, so that the calls below are credited with their own
    // requests alone.
    TakeRequestedSe();
    for (int call = 1; call <= frames; ++call) {
      const bool idle = menu.StepMoves();
      EXPECT_EQ(idle, call == frames) << "call " << call;
      EXPECT_EQ(TakeRequestedSe(), call == c.soundFrame ? c.sounds : Sounds{}) << "call " << call;
    }
    EXPECT_EQ(menu.waitCounter, 0u);
    EXPECT_FALSE(menu.MovesPending());
  }
}

TEST_F(BlackSmithTest, AnItemRowShowsItsIconAndThePriceOfItsMode) {
  NoItems();
  TItemManager& items = *GetItemManager();
  const TItemManager::ItemPtr sword = InBag(3200);
  const TItemManager::ItemPtr skill = items.CreateItem(6101);
  skill->smithPrice = 20;
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const TItemManager::ItemPtr* item;
    uint8_t mode;
    std::string icon;  // "" for no row
    std::string text;
  };
  // The cases run in order on one sword, and what an earlier one prepares stays: from the second
  // on it is equipped. The synthesis price adds the skill's 20 to the sword's own value: 60 + 20 =
  // 80, while -70 + 20 = -50 is shown as 0.
  const Case cases[] = {
      {"repair at full durability", [&] { sword->durability = sword->maxDurability; }, &sword,
       TBlackSmithMenu::RepairPrice, "", ""},
      {"an equipped weapon",
       [&] {
         Wear(sword, 0);
         items.SetEquipped(TItem::KindWeapon, 0, sword);
       },
       &sword, TBlackSmithMenu::NameOnly, "equ", MakeString("  %- 16s", sword->name.c_str())},
      {"a skill on a base of 60", [&] { sword->smithPrice = 60; }, &skill, TBlackSmithMenu::SynthesisPrice, "skill",
       MakeString("  %- 16s     80ベル", skill->name.c_str())},
      {"a skill on a base of -70", [&] { sword->smithPrice = static_cast<uint32_t>(-70); }, &skill,
       TBlackSmithMenu::SynthesisPrice, "skill", MakeString("  %- 16s      0ベル", skill->name.c_str())},
  };
  TBlackSmithMenu& menu = Open();
  // Names the item being worked on, whose smith price is the base that the skill rows add to.
  menu.itemSerial = sword->serial;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both lists are shared by name and are added to, so the counts below hold only if each case
    // starts them empty.
    GetInterfaceManager()->GetWindowList("rows")->clear();
    GetInterfaceManager()->GetTextList("rows")->clear();
    c.prepare();
    menu.MakeItemLine("rows", "rows", &**c.item, true, c.mode);
    const std::vector<Row> windows = Windows("rows");
    const std::vector<Row> texts = Texts("rows");
    if (c.icon.empty()) {
      EXPECT_TRUE(windows.empty());
      EXPECT_TRUE(texts.empty());
      continue;
    }
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    // The icon is checked by comparing sprites, which shows that a worn weapon gets the equipped
    // mark.
    EXPECT_EQ(GetInterfaceManager()->GetWindowList("rows")->front().frame, GetInterfaceManager()->GetSprite(c.icon));
    EXPECT_EQ(texts[0].text, c.text);
    // Window and text both carry the item's serial, which ties a row on screen back to its item.
    EXPECT_EQ(windows[0].id, (*c.item)->serial);
    EXPECT_EQ(texts[0].id, (*c.item)->serial);
  }
}

TEST_F(BlackSmithTest, TheRepairPriceGrowsWithTheWearAndTheItemsPrice) {
  struct Case {
    uint32_t price, max, now;
    int expected;
  };
  // The results fit a tenth of the price times the worn share, plus 1, with the fraction dropped.
  // For 500 at 10 of 40 that is 50 * 0.75 + 1 = 38.5, so 38; for 300 at 49 of 50 it is 0.6 + 1, so
  // 1.
  const Case cases[] = {{1000, 50, 20, 61}, {999, 30, 10, 67}, {500, 40, 10, 38}, {300, 50, 49, 1}, {1200, 60, 0, 121}};
  NoItems();
  TBlackSmithMenu& menu = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(MakeString("%u %u/%u", c.price, c.now, c.max));
    const TItemManager::ItemPtr sword = InBag(3200);
    sword->price = c.price;
    sword->maxDurability = c.max;
    sword->durability = c.now;
    GetInterfaceManager()->GetTextList("rows")->clear();
    menu.MakeItemLine("rows", "rows", &*sword, true, TBlackSmithMenu::RepairPrice);
    ASSERT_EQ(Texts("rows").size(), 1u);
    EXPECT_EQ(Texts("rows")[0].text, MakeString("  %- 16s  %5dベル", sword->name.c_str(), c.expected));
  }
}

TEST_F(BlackSmithTest, TheTopScreenSlidesInWithTheMoneyAndItsCursorRepeatsWhileDownIsHeld) {
  SetMoney(200);
  TBlackSmithMenu& menu = Open();
  // One frame is enough to file the texts; the windows are still sliding until Settle.
  Frame();
  EXPECT_EQ(Texts("loot").size(), 6u);
  EXPECT_EQ(Texts("loot")[5].text, "所持金    200ベル");
  Settle();
  EXPECT_EQ(menu.GetState(), &TBlackSmithMenu::TopLoop);
  // Round brackets matter here: Sounds(6, 9) is six requests of sound 9, whereas braces would make
  // the two sounds 6 and 9.
  EXPECT_EQ(TakeRequestedSe(), Sounds(6, 9)) << "six framed windows arrive";
  EXPECT_EQ(Windows("loot")[0].x, 32.0f);
  EXPECT_EQ(Windows("loot")[5].x, 480.0f);
  EXPECT_EQ(FieldControlFlag, 0);
  EXPECT_TRUE(GetInterfaceManager()->menuActive);

  std::vector<int> steps;
  // A held button steps at once, again after ten frames and then two frames later. The three steps
  // lead from entry 0 to entry 3, where the cursor stays for the remaining frames without wrapping
  // or sounding.
  for (int hold = 0; hold < 20; ++hold) {
    const uint16_t before = menu.cursor;
    Frame(Down);
    if (menu.cursor != before) steps.push_back(hold);
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 10, 12}));
  EXPECT_EQ(menu.cursor, 3);
  EXPECT_EQ(TakeRequestedSe(), Sounds(3, 4));
  Frame();
  // Both buttons together do nothing: the state stays and no sound is asked for. The empty frame
  // before it lets go of Down.
  Frame(Confirm | Cancel);
  Frames(2);
  EXPECT_EQ(menu.GetState(), &TBlackSmithMenu::TopLoop);
  EXPECT_TRUE(TakeRequestedSe().empty());
}

TEST_F(BlackSmithTest, ConfirmingAServiceRestartsTheHelpAndTheCloseGivesTheFieldBack) {
  // Leaving a service brings the cursor back to the entry it was opened from, 1 for compose, so a
  // single Up reaches repair.
  OpenService(TBlackSmithMenu::ModeCompose);
  EXPECT_EQ(Menu().GetState(), &TBlackSmithMenu::ChooseCategory);
  Press(Cancel);
  EXPECT_EQ(Menu().GetState(), &TBlackSmithMenu::TopLoop);
  EXPECT_EQ(Menu().cursor, 1);
  EXPECT_EQ(Menu().mode, TBlackSmithMenu::ModeCompose);
  Press(Up);
  Press(Confirm);
  EXPECT_EQ(Menu().GetState(), &TBlackSmithMenu::RepairCategoryLoop);
  std::vector<std::string> lines = MessageLines();
  EXPECT_EQ(lines[0], "耐久力の度合いや、その武器、指輪の値段によって修理費用が変わります。")
      << "only the repair help, after its second clear";
  Press(Cancel);
  EXPECT_EQ(Menu().GetState(), &TBlackSmithMenu::TopLoop);
  EXPECT_EQ(Menu().cursor, 0);
  // Empties the record, so that the check after the close sees the cancel sound and anything the
  // closing windows might add.
  TakeRequestedSe();
  Frame(Cancel);
  bool ended = false;
  // Stops on the first frame that reports the end, and gives up after 40.
  for (int frame = 0; frame < 40 && !ended; ++frame) ended = Frame();
  ASSERT_TRUE(ended);
  EXPECT_TRUE(TakeRequestedSe() == Sounds{3}) << "the closing windows fade out silently";
  EXPECT_EQ(FieldControlFlag, 1);
  EXPECT_FALSE(GetInterfaceManager()->menuActive);
  EXPECT_EQ(GetInterfaceManager()->GetWindowListCount(), 0u);
  EXPECT_TRUE(Frame()) << "an ended command stays ended";
}

}  // namespace
}  // namespace blacksmith_test
