// The loaded game's town in tk00: a tutorial signpost tells its pages in the
// window and leaves the hero in the same town.
#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Loop/TTownLoop.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Confirm = 0x10, Check = 0x80;
constexpr uint32_t TransporterSignpost = 108;

// A step before the object, facing it, the check button, every page confirmed until the event ends.
void UseAt(HeadlessGame& game, TCharacter& hero, uint32_t object, int& pages) {
  for (int frame = 0; frame < 200 && GetEventManager()->IsBusy(); ++frame) game.Step();
  ASSERT_TRUE(GetEventManager()->HasEventObject(object));
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(object)->GetFrame()->GetPosition();
  const D3DXVECTOR3 facing = hero.GetDirection();
  hero.SetPosition({at.x - facing.x, at.y, at.z - facing.z});
  game.Step(2);
  game.ScriptButtons({Check, 0});
  game.Step(2);
  ASSERT_TRUE(GetEventManager()->IsEventRunning());
  for (int frame = 0; frame < 1500 && GetEventManager()->IsEventRunning(); ++frame) {
    if (GetMessageWindow()->pageMarkShown) {
      game.ScriptButtons({Confirm, 0});
      ++pages;
    }
    game.Step();
  }
  EXPECT_FALSE(GetEventManager()->IsEventRunning());
}

TEST(FacilityTutorialRoad, TheTransporterSignpostOfTheLoadedTownTellsItsPagesAndHandsTheHeroBack) {
  HeadlessGame game;
  TTownLoop* town = field_steps::NewGameIn<TTownLoop>(game, SceneTown, "hus00f_07_00.bmap");
  ASSERT_NE(town, nullptr) << game.Log();
  int pages = 0;
  ASSERT_NO_FATAL_FAILURE(UseAt(game, *town->GetHeroCharacter(), TransporterSignpost, pages));
  EXPECT_GE(pages, 2) << "the greeting and the transporter's page";
  EXPECT_EQ(game.FrontLoop<TTownLoop>(), town) << "the same town goes on";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
