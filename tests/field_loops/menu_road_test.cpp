// The new game's road through the real loops with the pad alone: the town's
// way down refuses a hero without a weapon, the menu button opens the item
// menu over the running town, the weapon and a ring are worn through it, and
// then the way down leads into the dungeon.
#include <gtest/gtest.h>

#include <string>

#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "field_steps.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

constexpr uint32_t Down = 0x2, Confirm = 0x10, Cancel = 0x20, MenuButton = 0x40;

// The word pressed for one frame, then frames with nothing held for the
// menu's slides to end.
void Press(HeadlessGame& game, uint32_t word, int settle = 30) {
  game.ScriptButtons({word});
  game.Step(1 + settle);
}

// Whether the last drawn frame showed the text.
bool Drawn(const HeadlessGame& game, const std::string& text) {
  for (const vorn_test::TextDraw& draw : game.Texts()) {
    if (draw.text == text && draw.alpha > 0) return true;
  }
  return false;
}

bool Told(const char* text) {
  TMessageWindow* window = GetMessageWindow();
  return window != nullptr && window->lines[0].find(text) != std::string::npos;
}

// Frames with the word held until the check holds (at most `limit`).
template <class Check>
bool HoldUntil(HeadlessGame& game, uint32_t word, int limit, Check check) {
  game.HoldButtons(word);
  bool done = check();
  for (int i = 0; i < limit && !done; ++i) {
    game.Step(1);
    done = check();
  }
  game.HoldButtons(0);
  return done;
}

// From the top screen: the category's list, the row's actions, and the first
// action (装備 for unworn equipment), then back to the categories.
void Equip(HeadlessGame& game, int category, int row) {
  for (int k = 0; k < category; ++k) Press(game, Down);
  Press(game, Confirm);
  for (int r = 0; r < row; ++r) Press(game, Down);
  Press(game, Confirm);
  Press(game, Confirm);
  Press(game, Cancel);
  for (int k = 0; k < category; ++k) Press(game, 0x1);
}

uint32_t WornId(uint32_t kind) {
  const auto item = GetItemManager()->GetEquipped(kind, 0);
  return item ? item->itemId : 0;
}

TEST(MenuRoad, TheWayDownRefusesUntilTheMenuHasTheWeaponAndARingWorn) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_NE(IntoTheTownFromTheTitle(game), nullptr) << game.Log();
  game.Step(40);
  EXPECT_EQ(WornId(TItem::KindWeapon), 0u) << "a new game wears only its body armour";

  ASSERT_TRUE(HoldUntil(game, Down, 400, [] { return Told("武器を装備してください。"); })) << game.Log();
  EXPECT_NE(game.FrontLoop<TTownLoop>(), nullptr) << "still in the town";
  Press(game, Confirm);
  ASSERT_FALSE(GetEventManager()->IsBusy()) << "the message is closed";

  Press(game, MenuButton);
  ASSERT_TRUE(GetEventManager()->IsBusy()) << "the menu runs";
  ASSERT_FALSE(GetEventManager()->GetStartedEvents().empty());
  EXPECT_EQ(GetEventManager()->GetStartedEvents().back().first, "MainMenu");
  EXPECT_NE(game.FrontLoop<TTownLoop>(), nullptr) << "over the running town";
  for (const char* category : {"アイテム", "武　器", "指　輪", "防　具"}) EXPECT_TRUE(Drawn(game, category)) << category;
  Equip(game, 1, 1);
  EXPECT_EQ(WornId(TItem::KindWeapon), 3250u) << "the soldier's sword, the second of the bag's four weapons";
  Equip(game, 2, 0);
  EXPECT_EQ(WornId(TItem::KindRing), 4100u);
  Press(game, MenuButton);
  EXPECT_FALSE(GetEventManager()->IsBusy()) << "the menu has ended";

  // Off the way down and onto it again.
  game.HoldButtons(0x1);
  game.Step(20);
  ASSERT_TRUE(HoldUntil(game, Down, 400, [&] { return game.FrontLoop<TBattleLoop>() != nullptr; })) << game.Log();
  EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, DungeonMap);
  game.Step(20);
  EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
  // The status panel shows the worn sockets by their items' pictures.
  EXPECT_EQ(game.Log().find("Invalid PTXInfo"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
