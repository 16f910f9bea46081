// The shoulders page the detail of a screen opened over the field (the storage
// keeper's screens, a shop's lists, the blacksmith's): while one is open,
// holding either shoulder leaves the field camera's angle behind it as it was,
// in a town and in a dungeon; once the screen has gone the same shoulder turns
// the camera again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TCamera.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TFieldLoop.h"
#include "Loop/TTownLoop.h"
#include "Shop/TShopManager.h"
#include "field_steps.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

constexpr uint32_t Decide = 0x10, Cancel = 0x20, Check = 0x80, ShoulderLeft = 0x200, ShoulderRight = 0x400;
// A screen's slides and the keeper's typing settle well within this.
constexpr int SettleFrames = 60;
// Held this long a free shoulder turns the camera by 60 degrees, less where
// the eye meets a wall on the way (at the lodging's counter, between it and
// the town's edge, about 20).
constexpr int HeldFrames = 20;
constexpr float FreeTurn = 15.0f;
constexpr float StillTurn = 1.0f;

// How far the camera turned, in degrees, while the word was held.
float TurnWhileHeld(HeadlessGame& game, uint32_t word) {
  const TCamera& camera = *game.FrontLoop<TFieldLoop>()->GetFieldCamera();
  const float before = camera.GetYaw();
  game.HoldButtons(word);
  game.Step(HeldFrames);
  game.HoldButtons(0);
  game.Step(1);
  return std::fabs(std::remainder(camera.GetYaw() - before, 360.0f));
}

void Press(HeadlessGame& game, uint32_t word) {
  game.ScriptButtons({word, 0});
  game.Step(SettleFrames);
}

bool Shows(const char* list) {
  TInterfaceManager& ui = *GetInterfaceManager();
  return ui.HasTextList(list) && !ui.GetTextList(list)->empty();
}

// The hero put beside a counter's check point, where the shoulders turn the
// camera, and the check button pressed; the keeper's lines are paged on until
// the screen's first list stands.
void OpenAtCounter(HeadlessGame& game, uint32_t object, float dx, float dz) {
  for (int frame = 0; frame < 200 && GetEventManager()->IsBusy(); ++frame) game.Step();
  ASSERT_TRUE(GetEventManager()->HasEventObject(object));
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(object)->GetFrame()->GetPosition();
  game.FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition({at.x + dx, at.y, at.z + dz});
  game.Step(SettleFrames);
  ASSERT_GT(TurnWhileHeld(game, ShoulderLeft), FreeTurn) << "the spot lets the camera turn";
  game.ScriptButtons({Check, 0});
  game.Step(2);
  ASSERT_TRUE(GetEventManager()->IsEventRunning());
  for (int frame = 0; frame < 600 && GetInterfaceManager()->GetTextListCount() == 0; ++frame) {
    if (GetMessageWindow()->pageMarkShown) game.ScriptButtons({Decide, 0});
    game.Step();
  }
  game.Step(SettleFrames);
}

struct Screen {
  uint32_t press;    // the button that leads into it (0: the first screen)
  const char* list;  // a text list it shows
};

struct Case {
  const char* name;
  uint32_t sceneCode;
  const char* map;
  // Opens the first screen.
  void (*open)(HeadlessGame&);
  std::vector<Screen> screens;
};

void OpenStorageCounter(HeadlessGame& game) { OpenAtCounter(game, 114, 0.0f, 1.0f); }
void OpenWeaponShop(HeadlessGame& game) {
  GetShopManager()->RebuildAllStock();  // as the title's new game does
  OpenAtCounter(game, 110, 0.0f, -1.0f);
}
void OpenBlacksmith(HeadlessGame& game) { OpenAtCounter(game, 110, 0.0f, -1.0f); }
// The keeper's script as the dungeon's barn starts it, at the floor's entry.
void StartStorageKeeper(HeadlessGame& game) {
  game.Step(SettleFrames);
  ASSERT_GT(TurnWhileHeld(game, ShoulderLeft), FreeTurn) << "the spot lets the camera turn";
  GetEventManager()->StartEvent("Barn", "");
  game.Step(SettleFrames);
}

const Case Cases[] = {
    {"the storage keeper's counter in the lodging", 1, "hus00f_07_00.bmap", OpenStorageCounter,
     {{0, "loot"}, {Decide, "lootbarn"}, {Decide, "bugitem"}, {Decide, "bugitem"}}},
    {"the weapon shop's counter in the town", 1, TownMap, OpenWeaponShop,
     {{0, "loot"}, {Decide, "loot"}, {Decide, "item"}}},
    {"the blacksmith's counter in the forge", 1, "hus00f_05_00.bmap", OpenBlacksmith, {{0, "loot"}, {Decide, "menu"}}},
    {"the storage keeper in the dungeon", 0, DungeonMap, StartStorageKeeper,
     {{0, "loot"}, {Decide, "lootbarn"}, {Decide, "bugitem"}, {Decide, "bugitem"}}},
};

TEST(ScreenShoulders, AnOpenScreenKeepsTheFieldCameraStillAndTheShouldersTurnItOnceItHasGone) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame game;
    if (c.sceneCode == 0) {
      ASSERT_NE(NewGameIn<TBattleLoop>(game, c.sceneCode, c.map), nullptr) << game.Log();
    } else {
      ASSERT_NE(NewGameIn<TTownLoop>(game, c.sceneCode, c.map), nullptr) << game.Log();
    }
    c.open(game);
    if (HasFatalFailure()) return;
    for (const Screen& screen : c.screens) {
      if (screen.press != 0) Press(game, screen.press);
      SCOPED_TRACE(screen.list);
      ASSERT_TRUE(Shows(screen.list));
      EXPECT_LT(TurnWhileHeld(game, ShoulderLeft), StillTurn);
      EXPECT_LT(TurnWhileHeld(game, ShoulderRight), StillTurn);
      EXPECT_EQ(game.FrontLoop<TFieldLoop>()->GetFieldCamera()->GetPendingTurn(), 0.0f) << "no turn waits";
    }
    for (int k = 0; k < 8 && GetEventManager()->IsBusy(); ++k) Press(game, Cancel);
    ASSERT_FALSE(GetEventManager()->IsBusy());
    EXPECT_GT(TurnWhileHeld(game, ShoulderLeft), FreeTurn) << "the field has the shoulders back";
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
