// The town loop on the sample game through the headless game fixture: its
// construction against the dungeon's, the tracker and the pause button in a
// stopped or lost game, F2, the shoulders' lock, the entry and its area notice,
// the message window's place in the scene draw, the order of a frame's steps and the
// hand-over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/FieldLoopServices.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Loop/ShoulderCamera.h"
#include "Loop/TLoadingLoop.h"
#include "Loop/TTownLoop.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "field_steps.h"
#include "hook_recorder.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;
using namespace hook_recorder;

// A town's field record may name a texture pack that replaces the map's and
// its objects' packs; each town of the sample finds every texture it draws.
TEST(TownLoop, EachSampleTownFindsEveryTextureOfItsMapAndObjects) {
  // Each town gets a game of its own, so the log searched below holds what was written for that
  // map alone.
  for (const char* map : {TownMap, "hus00f_07_00.bmap"}) {
    HeadlessGame game;
    ASSERT_NE(NewGameIn<TTownLoop>(game, 1, map), nullptr) << map << game.Log();
    game.Step(2);
    EXPECT_EQ(game.Log().find("NotFound"), std::string::npos) << map << "\n" << game.Log();
    EXPECT_EQ(game.Close(), 0);
  }
}

// The constructor runs with recording hooks in place of the field loop's services, and the trace
// must match call for call: a step added, dropped or moved fails the comparison.
TEST(TownLoop, ConstructionLeavesOutTheDungeonsStepsAndTheWeapon) {
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game));
  // Installed after the new game has been set up, so the calls made for that do not enter the
  // trace.
  InstallRecorder();
  // Cleared beforehand, so the 1 expected below has to come from the construction.
  ReturnItemFlag = 0;
  {
    TTownLoop town(&game.Game(), TownMap, 0);
    // The real services go back before the checks and before the town is destroyed at the end of
    // the block, so neither adds to the trace.
    FieldLoopServices = Real;
    std::vector<std::string> expected = {"loadMapEvents", "placeEventObjects", "runLoadScripts", "createHero town",
                                         "loadVoices character00.tbl", "setTob 0 bt01.ani", "setTob 1 bt01.ani",
                                         "setTob 2 bt01.ani", "setPart 6 face00.tob", "addHeroEventObject",
                                         "setEventHero", "resetClassCounters", "updateEventCharacters",
                                         "updateObjectVisuals"};
    // The effects are run ten times in a row at the end of the construction, after the visuals are
    // set.
    expected.insert(expected.end(), 10, "updateEventEffects");
    EXPECT_EQ(Trace, expected);
    EXPECT_EQ(FieldKind, TTownLoop::TownFieldKind);
    EXPECT_EQ(ReturnItemFlag, 1) << "the return item may be used again";
    EXPECT_EQ(town.GetCameraFrame()->GetParent(), town.GetSceneFrame().get());
    EXPECT_EQ(GetFieldManager()->GetHeroSide().count(town.GetHeroCharacter()->GetId()), 0u);
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(TownLoop, TheTrackerRunsWhileStoppedAndTheMenuOpensAfterAGameOver) {
  HeadlessGame game;
  ASSERT_NE(NewGameIn<TTownLoop>(game, 1, TownMap), nullptr) << game.Log();
  FieldStopFlag = 1;
  // Read after the stop flag is set, so the three frames counted are all stopped ones.
  const uint32_t frame = SharedButtonTracker->frame;
  game.Step(3);
  EXPECT_EQ(SharedButtonTracker->frame, frame + 3);
  FieldStopFlag = 0;
  GameOverFlag = 1;
  // The list may already hold events from the entry, so the press is judged by its growth. Exactly
  // one more also shows that back() is the new event.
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
  // The yaw after ten frames of turning is the baseline: a re-centring would carry the view away
  // from it.
  const float turned = town->GetFieldCamera()->GetYaw();
  // 0x600 is 0x200 with 0x400 added, so the first shoulder stays down while the second joins it.
  game.HoldButtons(0x600);
  game.Step(3);
  EXPECT_TRUE(TownTurnLock.on);
  game.HoldButtons(0);
  // With the buttons released, six frames are enough for the lock to run out.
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
  // The latch is a global that outlives this game, so it is put back for the tests that follow.
  HeldButtonLatch = 0;
  EXPECT_EQ(game.Close(), 0);
}

TEST(TownLoop, CodeThreeHandsOverAndOtherCodesAreDropped) {
  HeadlessGame game;
  TTownLoop* town = NewGameIn<TTownLoop>(game, 1, TownMap);
  ASSERT_NE(town, nullptr);
  // A request with code 0 names a real map, yet after a frame the same town object must still be
  // in front.
  GetEventManager()->RequestScene({0, DungeonMap, 0});
  game.Step(1);
  EXPECT_EQ(game.FrontLoop<TTownLoop>(), town);
  GetEventManager()->RequestScene({3, "", 0});
  // The frame update is called directly here, which lets the test read its result and look at the
  // town's frames before the game acts on the hand-over.
  EXPECT_EQ(town->UpdateFrame(), 0x2cu);
  EXPECT_FALSE(town->GetSceneFrame()->GetChildren().empty()) << "the town keeps its frames";
  EXPECT_EQ(game.Close(), 0);
}

TEST(TownLoop, TheHeroStandsAtTheEntryAndTheAreaIsNamedOnlyWhenItChanges) {
  HeadlessGame game;
  // With no name remembered, entering the town counts as a change of area and sets the name.
  ShownPlaceName.clear();
  TTownLoop* town = NewGameIn<TTownLoop>(game, 1, TownMap);
  ASSERT_NE(town, nullptr) << game.Log();
  const TPlacementRecord* entry = town->GetMap().FindPlacement(0);
  const D3DXVECTOR3 at = town->GetHeroCharacter()->GetPosition();
  EXPECT_NEAR(at.x, entry->position.x, 1e-3f);
  EXPECT_NEAR(at.z, entry->position.z, 1e-3f);
  EXPECT_EQ(ShownPlaceName, GetFieldManager()->GetCurrentField()->areaName);
  TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  // Drops the notice of the first entry, so a count above 0 below could come from the second town
  // alone.
  banner.Reset();
  {
    // A second town on the same map finds its area name already shown and queues no notice.
    TTownLoop again(&game.Game(), TownMap, 0);
    EXPECT_EQ(banner.GetWaitingCount(), 0u) << "the area shown last";
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(TownLoop, F2StartsThePauseMenusSkipWhateverTheGameOverFlag) {
  HeadlessGame game;
  ASSERT_NE(NewGameIn<TTownLoop>(game, 1, TownMap), nullptr) << game.Log();
  GameOverFlag = 1;
  game.PressKey(FieldSkipKey);
  game.Step(1);
  game.ReleaseKey(FieldSkipKey);
  ASSERT_FALSE(GetEventManager()->GetStartedEvents().empty());
  // The argument tells the two ways in apart: the pause button starts the same event with an empty
  // one.
  EXPECT_EQ(GetEventManager()->GetStartedEvents().back(), TEventManager::StartedEvent("PauseMenu", "Skip"));
  GameOverFlag = 0;
  EXPECT_EQ(game.Close(), 0);
}

// The sprites already queued when the message window draws: the interface's
// when it went first.
std::vector<size_t> QueuedAtMessageWindow;
// The hooks below are lambdas without captures, so whatever they read or call through has to live
// at namespace scope.
TFieldLoopServices RealServices;
uint8_t Layer = 0;

TEST(TownLoop, TheLayerFlagPutsTheMessageWindowBeforeOrAfterTheInterface) {
  HeadlessGame game;
  TTownLoop* town = NewGameIn<TTownLoop>(game, 1, TownMap);
  ASSERT_NE(town, nullptr);
  game.Step(2);
  RealServices = FieldLoopServices;
  QueuedAtMessageWindow.clear();
  // Notes how many sprites are queued at the moment of the call, then passes on to the real
  // window.
  FieldLoopServices.drawMessageWindow = [] {
    QueuedAtMessageWindow.push_back(vornSDK::DX8::GetQueuedSpriteCount());
    RealServices.drawMessageWindow();
  };
  FieldLoopServices.messageWindowLayer = [] { return Layer; };
  vornSDK::DX8::CD3D8& d3d = vornSDK::DX8::CD3D8::GetInstance();
  // The order fixes the indices checked below: entry 0 is the draw with the flag set, entry 1 the
  // draw with it clear.
  for (const uint8_t layer : {1, 0}) {
    Layer = layer;
    // The scene is drawn outside the game's own step, so the test opens and closes the device's
    // scene itself.
    d3d.device->BeginScene();
    town->DrawScene();
    d3d.device->EndScene();
  }
  // Restored ahead of the assertion, which would leave the test early on failure.
  FieldLoopServices = RealServices;
  ASSERT_EQ(QueuedAtMessageWindow.size(), 2u);
  EXPECT_EQ(QueuedAtMessageWindow[0], 0u) << "set: the window before the interface";
  EXPECT_GT(QueuedAtMessageWindow[1], 0u) << "clear: the interface first";
  EXPECT_EQ(game.Close(), 0);
}

// What stood when the event update and the effects ran in a walking frame:
// the notice the interface takes up, and the hero's place.
struct Seen {
  // True once the banner's current text is the test's own "order"; a notice still waiting does not
  // count.
  bool noticeTaken;
  D3DXVECTOR3 hero;
};
std::vector<Seen> AtEvents, AtEffects;
// Set by the test before the hooks go in, as Look reads the hero through it.
TTownLoop* Town = nullptr;
Seen Look() {
  return {GetInterfaceManager()->GetNoticeBanner().GetCurrentText() == "order",
          Town->GetHeroCharacter()->GetPosition()};
}

TEST(TownLoop, AFrameRunsTheInterfaceBeforeTheEffectsAndTheBodyPassAfterThem) {
  HeadlessGame game;
  Town = NewGameIn<TTownLoop>(game, 1, TownMap);
  ASSERT_NE(Town, nullptr);
  game.HoldButtons(0x2);
  // Twenty frames of walking come first, so the hero is already moving in the frame under test.
  game.Step(20);
  // Hooked after the walk, so each list ends up with the one frame stepped below.
  RealServices = FieldLoopServices;
  AtEvents.clear();
  AtEffects.clear();
  FieldLoopServices.updateEvents = [] {
    AtEvents.push_back(Look());
    RealServices.updateEvents();
  };
  FieldLoopServices.updateEventEffects = [] {
    AtEffects.push_back(Look());
    RealServices.updateEventEffects();
  };
  GetInterfaceManager()->GetNoticeBanner().Reset();
  // Shown before the frame, the notice marks when the interface runs: still untaken at the event
  // update, current by the time of the effects.
  GetInterfaceManager()->ShowNotice("order", true);
  game.Step(1);
  const D3DXVECTOR3 after = Town->GetHeroCharacter()->GetPosition();
  FieldLoopServices = RealServices;
  game.HoldButtons(0);
  ASSERT_EQ(AtEvents.size(), 1u);
  ASSERT_EQ(AtEffects.size(), 1u);
  EXPECT_FALSE(AtEvents[0].noticeTaken);
  EXPECT_TRUE(AtEffects[0].noticeTaken) << "the interface ran before the effects";
  // Both places are read within one frame, so exact equality is right. The difference from the
  // place after the frame then dates the movement to later than the effects.
  EXPECT_EQ(AtEffects[0].hero, AtEvents[0].hero) << "nobody moved before the effects";
  EXPECT_NE(after, AtEffects[0].hero) << "the body pass moved the walking hero after them";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
