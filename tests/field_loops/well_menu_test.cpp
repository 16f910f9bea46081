// The item menu on the well's first floor, after its box: the menu button
// opens the menu over the running floor, アイテム lists the herb the box gave,
// and the herb is used from there. The floor's trap spits its flame every 80
// frames at a hero its flame reaches; a firing trigger closes the menu, so
// the menu stays open anywhere away from the trap and closes beside it.
// A road test: it checks where on the floor the menu is closed by the trap
// (one of its six spots is within the flame's reach), not when in the
// trigger's firing the close comes; a menu closed after the trigger's
// statements instead of before them still passes here. That order is the
// event manager's unit test's (AFiringTriggerClosesTheOpenMenuBeforeItsStatementsRun).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TTreasureBox.h"
#include "Global/GameState.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "support/game/headless_game.h"
#include "support/replay/filing_relay.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Confirm = 0x10, MenuButton = 0x40, Check = 0x80;
constexpr uint32_t Herb = 1001;  // the box's item
constexpr float CheckDistance = 0.9f;
// More than two of the trap's 80-frame turns.
constexpr int TrapTurns = 200;

void Press(HeadlessGame& game, uint32_t word, int settle = 30) {
  game.ScriptButtons({word});
  game.Step(1 + settle);
}

bool Drawn(const HeadlessGame& game, const std::string& text) {
  for (const vorn_test::TextDraw& draw : game.Texts()) {
    if (draw.text.find(text) != std::string::npos && draw.alpha > 0) return true;
  }
  return false;
}

bool MenuOpen() { return GetEventManager()->IsBusy() && MenuRequestFlag != 0; }

// Counts the trap's flames (its statement's runs).
struct TrapFlames : vorn_test::FilingRelay {
  void ScriptRun(const std::string& name, uint32_t number, const std::string& argument) override {
    if (name == "TrapAction") ++count;
    FilingRelay::ScriptRun(name, number, argument);
  }
  int count = 0;
};

// A new game on the first floor with the hero before the box's lock, facing it.
TBattleLoop* BeforeTheBox(HeadlessGame& game, TItemTreasureBox** box) {
  TBattleLoop* floor = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, field_steps::DungeonMap);
  if (floor == nullptr) return nullptr;
  auto& boxes = GetFieldManager()->GetObjectManager()->GetTreasureBoxes();
  if (boxes.size() != 1u) return nullptr;
  *box = dynamic_cast<TItemTreasureBox*>(boxes.front().get());
  if (*box == nullptr) return nullptr;
  TCharacter& hero = *floor->GetHeroCharacter();
  const D3DXVECTOR3 at = (*box)->GetRootFrame()->GetPosition();
  const D3DXVECTOR3 front = -(*box)->GetRootFrame()->GetAxis(vornSDK::DX8::FrameAxisZ);
  hero.SetPosition(D3DXVECTOR3(at.x + front.x * CheckDistance, at.y, at.z + front.z * CheckDistance));
  hero.GetControl().SetDirection(-front);
  game.Step(5);
  return floor;
}

TEST(WellMenu, AfterTheBoxTheMenuListsTheHerbThroughTheTrapsFlamesAndUsesIt) {
  HeadlessGame game;
  TItemTreasureBox* box = nullptr;
  ASSERT_NE(BeforeTheBox(game, &box), nullptr) << game.Log();
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  status.SetHp(1);

  Press(game, Check, 60);
  ASSERT_TRUE(box->IsOpened());
  ASSERT_TRUE(GetItemManager()->HasItemInBag(Herb));

  Press(game, MenuButton);
  ASSERT_TRUE(MenuOpen()) << "the menu button opens the menu after the box";
  EXPECT_EQ(GetEventManager()->GetStartedEvents().back().first, "MainMenu");
  EXPECT_TRUE(Drawn(game, "アイテム"));
  game.Step(TrapTurns);
  ASSERT_TRUE(MenuOpen()) << "the categories stay while the trap spits its flames";

  Press(game, Confirm);  // アイテム, the first category
  EXPECT_TRUE(Drawn(game, "薬草")) << "アイテム lists the bag's herb";
  game.Step(TrapTurns);
  ASSERT_TRUE(MenuOpen()) << "the list stays while the trap spits its flames";
  EXPECT_TRUE(Drawn(game, "薬草"));

  Press(game, Confirm);  // the herb's actions
  EXPECT_TRUE(Drawn(game, "使う"));
  Press(game, Confirm);  // 使う: the menu closes and the hero takes the herb
  game.Step(120);
  EXPECT_FALSE(GetEventManager()->IsBusy()) << "the menu has ended";
  EXPECT_FALSE(GetItemManager()->HasItemInBag(Herb)) << "the herb is used up";
  EXPECT_EQ(status.GetHp(), std::min<uint32_t>(1 + 30, status.GetMaxHp())) << "the herb heals 30";
  EXPECT_EQ(game.Close(), 0);
}

// The hero kept standing on the spot for the frames (set there before each:
// the body pass would slide him off some spots).
void StandFor(HeadlessGame& game, TCharacter& hero, const D3DXVECTOR3& at, int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    hero.SetPosition(at);
    game.Step(1);
  }
}

// The trap (event 215 at (13, 0, -13)) fires where its flame's sphere of 0.3
// touches the hero; elsewhere on the floor the menu outlasts its turns.
TEST(WellMenu, TheMenuStaysOpenAcrossTheFloorAwayFromTheTrapAndClosesBesideIt) {
  constexpr uint32_t SlimePoint = 202;
  struct Spot {
    const char* where;
    D3DXVECTOR3 at;
    bool staysOpen;
  } spots[] = {
      {"the arrival", {3, 0, -3}, true},
      {"the west room", {3, 0, -13}, true},
      {"the east corridor", {12.25f, 0, -5.25f}, true},
      {"two steps from the trap", {11, 0, -14}, true},
      {"just out of the flame's reach", {12, 0, -12.6f}, true},
      {"beside the trap", {12.5f, 0, -12.5f}, false},
  };
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.where);
    HeadlessGame game;
    TBattleLoop* floor = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, field_steps::DungeonMap);
    ASSERT_NE(floor, nullptr) << game.Log();
    TCharacter& hero = *floor->GetHeroCharacter();
    // The floor's slimes go and their pop point stays off: they move by the
    // game's clock-seeded draws, and the watch over them is another trigger.
    TFieldObjectManager& objects = *GetFieldManager()->GetObjectManager();
    objects.DisablePopPoint(SlimePoint);
    const TFieldObjectManager::CharacterMap slimes = objects.GetCharacters();
    for (const auto& [id, slime] : slimes) slime->Terminate();
    objects.GetCharacters().clear();
    StandFor(game, hero, spot.at, 5);
    ASSERT_FALSE(GetEventManager()->IsBusy()) << "nothing runs on arrival";
    hero.SetPosition(spot.at);
    Press(game, MenuButton, 0);
    ASSERT_TRUE(MenuOpen()) << "the menu button opens the menu";
    TrapFlames flames;
    StandFor(game, hero, spot.at, TrapTurns);
    if (spot.staysOpen) {
      EXPECT_TRUE(MenuOpen()) << "the menu outlasts the trap's turns";
      EXPECT_EQ(flames.count, 0) << "the trap does not fire out of its reach";
    } else {
      EXPECT_FALSE(MenuOpen()) << "the trap's firing closed the menu";
      EXPECT_GE(flames.count, 2) << "the trap fires every 80 frames while the hero stands in its reach";
    }
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
