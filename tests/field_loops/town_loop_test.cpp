// The town loop on the sample game through the headless game fixture: its
// construction against the dungeon's, the tracker and the pause button in a
// stopped or lost game, the shoulders' lock, and the hand-over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Loop/ShoulderCamera.h"
#include "Loop/TLoadingLoop.h"
#include "Loop/TTownLoop.h"
#include "field_steps.h"
#include "hook_recorder.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;
using namespace hook_recorder;

TEST(TownLoop, ConstructionLeavesOutTheDungeonsStepsAndTheWeapon) {
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game));
  InstallRecorder();
  {
    TTownLoop town(&game.Game(), TownMap, 0);
    FieldLoopServices = Real;
    std::vector<std::string> expected = {"loadMapEvents", "placeEventObjects", "runLoadScripts", "createHero town",
                                         "loadVoices character00.tbl", "setTob 0 bt01.ani", "setTob 1 bt01.ani",
                                         "setTob 2 bt01.ani", "setPart 6 face00.tob", "addHeroEventObject",
                                         "setEventHero", "resetClassCounters", "updateEventCharacters",
                                         "updateObjectVisuals"};
    expected.insert(expected.end(), 10, "updateEventEffects");
    EXPECT_EQ(Trace, expected);
    EXPECT_EQ(FieldKind, TTownLoop::TownFieldKind);
    EXPECT_EQ(town.GetCameraFrame()->GetParent(), town.GetSceneFrame().get());
    EXPECT_EQ(GetFieldManager()->GetHeroSide().count(town.GetHeroCharacter()->GetId()), 0u);
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(TownLoop, TheTrackerRunsWhileStoppedAndTheMenuOpensAfterAGameOver) {
  HeadlessGame game;
  ASSERT_NE(NewGameIn<TTownLoop>(game, 1, TownMap), nullptr) << game.Log();
  FieldStopFlag = 1;
  const uint32_t frame = SharedButtonTracker->frame;
  game.Step(3);
  EXPECT_EQ(SharedButtonTracker->frame, frame + 3);
  FieldStopFlag = 0;
  GameOverFlag = 1;
  const size_t started = GetEventManager()->GetStartedEvents().size();
  game.HoldButtons(0x100);
  game.Step(1);
  game.HoldButtons(0);
  ASSERT_EQ(GetEventManager()->GetStartedEvents().size(), started + 1);
  EXPECT_EQ(GetEventManager()->GetStartedEvents().back(), TEventManager::StartedEvent("PauseMenu", ""));
  EXPECT_EQ(game.Close(), 0);
}

TEST(TownLoop, BothShouldersRunTheLockOutWithoutReCentringOrFreeLook) {
  HeadlessGame game;
  TTownLoop* town = NewGameIn<TTownLoop>(game, 1, TownMap);
  ASSERT_NE(town, nullptr);
  game.HoldButtons(0x200);
  game.Step(10);
  const float turned = town->GetFieldCamera()->GetYaw();
  game.HoldButtons(0x600);
  game.Step(3);
  EXPECT_TRUE(TownTurnLock.on);
  game.HoldButtons(0);
  game.Step(6);
  EXPECT_FALSE(TownTurnLock.on);
  EXPECT_EQ(HeldButtonLatch, 0);
  EXPECT_NEAR(town->GetFieldCamera()->GetYaw(), turned, 1.0f) << "no re-centring in a town";

  // A free-look flag left from a dungeon: no turn, and the flag stays.
  HeldButtonLatch = 1;
  game.HoldButtons(0x200);
  game.Step(5);
  EXPECT_NEAR(town->GetFieldCamera()->GetYaw(), turned, 1.0f);
  EXPECT_EQ(HeldButtonLatch, 1);
  HeldButtonLatch = 0;
  EXPECT_EQ(game.Close(), 0);
}

TEST(TownLoop, CodeThreeHandsOverAndOtherCodesAreDropped) {
  HeadlessGame game;
  TTownLoop* town = NewGameIn<TTownLoop>(game, 1, TownMap);
  ASSERT_NE(town, nullptr);
  GetEventManager()->RequestScene({0, DungeonMap, 0});
  game.Step(1);
  EXPECT_EQ(game.FrontLoop<TTownLoop>(), town);
  GetEventManager()->RequestScene({3, "", 0});
  EXPECT_EQ(town->UpdateFrame(), 0x2cu);
  EXPECT_FALSE(town->GetSceneFrame()->GetChildren().empty()) << "the town keeps its frames";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
