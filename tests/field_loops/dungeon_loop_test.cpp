// The dungeon loop on the sample game through the headless game fixture: its
// construction in order, the entry point, the area notice and floor time, the
// kind check, the map key, the pause and skip keys, the stopped field, the
// hand-over, the shoulder camera, the catch-up of a map left long ago and the
// guarded frame.
#include <gtest/gtest.h>

#include <platform/d3d8_testing.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Common/vornException.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Global/FieldClock.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/FieldLoopServices.h"
#include "Loop/ScreenSmash.h"
#include "Loop/ShoulderCamera.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TLoadingLoop.h"
#include "MapManager/TMapWindow.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "field_steps.h"
#include "hook_recorder.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;
using namespace hook_recorder;

// The recorder replaces the loop's services before the constructor runs, and each service call
// then leaves one line in Trace. The whole list is compared at once, so a missing, extra or
// swapped step fails the test.
TEST(DungeonLoop, ConstructionRunsItsStepsInOrder) {
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game));
  InstallRecorder();
  // Cleared first, so that the 1 checked below can come from nothing but the construction.
  ReturnItemFlag = 0;
  {
    // The inner scope destroys the loop before the game is closed.
    TBattleLoop dungeon(&game.Game(), DungeonMap, 0);
    // The real services go back as soon as construction is done, so the later calls and the
    // teardown add nothing to Trace.
    FieldLoopServices = Real;
    // The expected trace has 37 entries: 4 steps that set up the map, 10 effect updates, 13 steps
    // from the hero's creation to the object visuals, then 10 more effect updates.
    std::vector<std::string> expected = {"clearHits", "loadMapEvents", "placeEventObjects", "runLoadScripts"};
    expected.insert(expected.end(), 10, "updateEventEffects");
    for (const char* step : {"createHero dungeon", "loadVoices character00.tbl", "setTob 0 bt00.ani", "setTob 1 bt00.ani",
                             "setTob 2 bt00.ani", "setPart 6 face00.tob", "setWeapon", "addHeroEventObject",
                             "addHitTarget", "setEventHero", "classSkillCountdown", "updateEventCharacters",
                             "updateObjectVisuals"}) {
      expected.push_back(step);
    }
    expected.insert(expected.end(), 10, "updateEventEffects");
    EXPECT_EQ(Trace, expected);
    // The message after the check is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Faults.empty()) << Faults.front();
    EXPECT_EQ(GetCurrentCamera().get(), dungeon.GetFieldCamera().get());
    EXPECT_EQ(dungeon.GetClearColour(), 0xFF101018u) << "the map's background";
    EXPECT_EQ(GetEventManager()->GetHero(), dungeon.GetHeroCharacter());
    EXPECT_EQ(GetScreenSmash(), nullptr);
    EXPECT_EQ(ReturnItemFlag, 1) << "the return item may be used again";
  }
  EXPECT_EQ(game.Close(), 0);
}

// Follows NewGame by hand up to ResetGameData but leaves out WearWeaponAndRing, so the hero has
// nothing in his hand when the constructor looks for his weapon.
TEST(DungeonLoop, AHeroWithoutAWeaponCannotEnter) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  game.Step(1);
  ResetGameData();
  EXPECT_THROW(TBattleLoop(&game.Game(), DungeonMap, 0), vornSDK::Common::CNullPointerException);
  EXPECT_EQ(game.Close(), 0);
}

TEST(DungeonLoop, TheReturnPointIsUsedOnceOnItsMap) {
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game));
  // The return point counts for the map it names, so the name must match the map that is built.
  // The spot differs from the map's own placement by 1.6 in x and 0.2 in z, far more than the
  // tolerance of 0.001, so the two cannot be confused.
  ReturnPointMapName = DungeonMap;
  ReturnPointPosition[0] = 1.0f, ReturnPointPosition[1] = 0.0f, ReturnPointPosition[2] = -4.0f;
  ReturnPointDirection[0] = 1.0f, ReturnPointDirection[1] = 0.0f, ReturnPointDirection[2] = 0.0f;
  {
    TBattleLoop dungeon(&game.Game(), DungeonMap, ReturnPointEntry);
    const D3DXVECTOR3 at = dungeon.GetHeroCharacter()->GetBodyNode()->GetPosition();
    EXPECT_NEAR(at.x, 1.0f, 1e-3f);
    EXPECT_NEAR(at.z, -4.0f, 1e-3f);
    EXPECT_TRUE(ReturnPointMapName.empty());
  }
  {
    // Asks for the same entry again. The first construction emptied the stored name, so the hero
    // falls back to the map's own placement at (2.6, -3.8).
    TBattleLoop again(&game.Game(), DungeonMap, ReturnPointEntry);
    const D3DXVECTOR3 at = again.GetHeroCharacter()->GetBodyNode()->GetPosition();
    EXPECT_NEAR(at.x, 2.6f, 1e-3f) << "the map's lowest placement";
    EXPECT_NEAR(at.z, -3.8f, 1e-3f);
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(DungeonLoop, LabyrinthFloorsEachShowTheirNoticeAndAddTimeUpToTheMost) {
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game));
  TFieldManager* fields = GetFieldManager();
  // The area name is changed in the loaded record and must be in place before the loop is built,
  // since the constructor reads it for both the notice and the time.
  fields->GetFieldRecords()->at(DungeonMap).areaName = TBattleLoop::LabyrinthName;
  TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  // Pairs of a floor and the time left after entering it. The time carries over from one loop to
  // the next: floor 3 leaves 8400 and floor 4 brings it to 12000, so the order of the pairs
  // matters.
  const std::pair<uint16_t, uint32_t> floors[] = {{3, 8400}, {4, 12000}};
  for (const auto& [floor, time] : floors) {
    fields->SetFloor(floor);
    // Emptied for each floor, so that the one waiting notice belongs to the loop built next.
    banner.Reset();
    TBattleLoop dungeon(&game.Game(), DungeonMap, 0);
    const std::string shown = "キャロドの迷宮" + std::to_string(floor) + "階";
    EXPECT_EQ(ShownPlaceName, shown);
    ASSERT_EQ(banner.GetWaitingCount(), 1u);
    EXPECT_EQ(banner.GetWaiting().front(), shown);
    EXPECT_EQ(*fields->GetTimeLeft(), time);
  }
  fields->GetFieldRecords()->at(DungeonMap).areaName = "古井戸";
  // The name last shown is set equal to the record's name, which is what keeps the constructor
  // from queueing a notice. The area is no longer the labyrinth either, so the time stays at
  // 12000.
  ShownPlaceName = "古井戸";
  banner.Reset();
  {
    TBattleLoop dungeon(&game.Game(), DungeonMap, 0);
    EXPECT_EQ(banner.GetWaitingCount(), 0u) << "the same area again";
    EXPECT_EQ(*fields->GetTimeLeft(), 12000u);
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(DungeonLoop, AMapWhoseRecordIsNoDungeonsRaisesOnceBuilt) {
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game));
  GetFieldManager()->GetFieldRecords()->at(DungeonMap).kind = 1;
  // Caught by hand instead of with EXPECT_THROW because the text of the message is checked too.
  // ADD_FAILURE is reached only when the constructor returns normally.
  try {
    TBattleLoop dungeon(&game.Game(), DungeonMap, 0);
    ADD_FAILURE() << "no exception";
  } catch (const vornSDK::Common::CException& e) {
    EXPECT_NE(std::string(e.what()).find("不正なマップのロード"), std::string::npos);
  }
  EXPECT_NE(GetEventManager()->GetHero(), nullptr) << "raised after the hero was built";
  EXPECT_EQ(game.Close(), 0);
}

// ---- the frame

bool InTheDungeon(HeadlessGame& game) { return NewGameIn<TBattleLoop>(game, 0, DungeonMap) != nullptr; }

TEST(DungeonLoop, AFrameRunsItsStepsInOrderAndUpdatesEachCharacterOnce) {
  HeadlessGame game;
  ASSERT_TRUE(InTheDungeon(game));
  TBattleLoop* dungeon = game.FrontLoop<TBattleLoop>();
  ASSERT_NE(dungeon, nullptr);
  const TCharacterModel::AttachmentMap& attachments = dungeon->GetHeroCharacter()->GetModel().GetAnimatedAttachments();
  // Stops the test here when part 6 is absent, since at(6) below would throw.
  ASSERT_EQ(attachments.count(6), 1u) << "the hero's face";
  const vornSDK::DX8::CMesh8& face = *attachments.at(6);
  const uint32_t frameBefore = face.frame;
  // Installed after the dungeon's first frames, so Trace holds the steps of the single frame that
  // follows and none of the construction's.
  InstallRecorder();
  const uint32_t clockBefore = GetFieldClock();
  game.Step(1);
  FieldLoopServices = Real;
  EXPECT_EQ(GetFieldClock(), clockBefore + 1);
  EXPECT_EQ(Trace, (std::vector<std::string>{"updateEvents", "updateHealOverTime", "updateHits", "checkTriggers",
                                             "updateEventEffects", "isEventCameraActive", "updateEventCharacters",
                                             "updateObjectVisuals"}));
  // A character updated twice in the frame would move its face on by 2, so this exact count proves
  // the single update.
  EXPECT_EQ(face.frame, frameBefore + 1) << "one step of the face's motion a frame";
  EXPECT_EQ(game.Close(), 0);
}

TEST(DungeonLoop, TheSampleFloorFillsWithItsMonstersAndRunsWithoutAFailure) {
  HeadlessGame game;
  ASSERT_TRUE(InTheDungeon(game));
  game.Step(300);
  ASSERT_NE(GetFieldManager()->GetEnemies(), nullptr);
  EXPECT_FALSE(GetFieldManager()->GetEnemies()->empty());
  // GuardedUpdate writes this word to the log when it catches an exception, so its absence shows
  // that none of the 300 frames was cut short.
  EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

// The sample floor's watches name pop points 1 and 2, which it does not hold:
// each missing id is reported once, not on every frame a trigger tests it.
TEST(DungeonLoop, APopPointTheMapLacksIsReportedOnceNotEveryFrame) {
  HeadlessGame game;
  ASSERT_TRUE(InTheDungeon(game));
  game.Step(100);
  const std::string log = game.Log();
  const std::string tail = "はないぽい。確認して";
  std::map<std::string, int> times;  // by the id before the text
  // The key is the text between the start of the line and the phrase. Two reports with the same
  // beginning share a key and count 2, which fails the check below. A phrase on the log's first
  // line has no newline before it, so its key begins at 0.
  for (size_t at = log.find(tail); at != std::string::npos; at = log.find(tail, at + 1)) {
    const size_t newline = log.rfind('\n', at);
    const size_t begin = newline == std::string::npos ? 0 : newline + 1;
    ++times[log.substr(begin, at - begin)];
  }
  for (const auto& [id, count] : times) EXPECT_EQ(count, 1) << "pop point " << id;
  EXPECT_EQ(game.Close(), 0);
}

TEST(DungeonLoop, TheMapKeyRefusesWithANoticeOrRunsTheMapScreenAlone) {
  HeadlessGame game;
  ASSERT_TRUE(InTheDungeon(game)) << game.Log();
  TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  banner.Reset();
  MapAllowedFlag = 0;
  game.PressKey(FieldMapKey);
  game.Step(1);
  game.ReleaseKey(FieldMapKey);
  EXPECT_FALSE(GetMapWindow()->IsOpen());
  EXPECT_TRUE(banner.IsVisible() || banner.GetWaitingCount() == 1u);
  EXPECT_EQ(banner.GetCurrentText(), TMapWindow::RefusalNotice);

  MapAllowedFlag = 1;
  // One frame with the key up lets the game see the release, so the next press counts as a new
  // one.
  game.Step(1);
  game.PressKey(FieldMapKey);
  game.Step(1);
  game.ReleaseKey(FieldMapKey);
  ASSERT_TRUE(GetMapWindow()->IsOpen());
  const uint32_t clock = GetFieldClock();
  // On a running field code 3 hands over within one frame. Here five frames pass and the dungeon
  // loop is still in front, because the open map screen keeps the request from being taken.
  GetEventManager()->RequestScene({3, "", 0});
  game.Step(5);
  EXPECT_EQ(GetFieldClock(), clock) << "the field stands while the map is shown";
  EXPECT_NE(game.FrontLoop<TBattleLoop>(), nullptr) << "the request waits";
  EXPECT_EQ(game.Close(), 0);
}

TEST(DungeonLoop, ThePauseButtonAndF2StopTheFieldAndStartTheMenu) {
  HeadlessGame game;
  ASSERT_TRUE(InTheDungeon(game));
  // A reference to the manager's own list, so the later size checks see events as they are added.
  const auto& started = GetEventManager()->GetStartedEvents();
  const size_t before = started.size();
  GameOverFlag = 1;
  game.HoldButtons(0x100);
  game.Step(2);
  EXPECT_EQ(FieldStopFlag, 0) << "the game is over";
  EXPECT_EQ(started.size(), before);
  // The button has been held since before the flag was cleared, yet the next frame opens the menu:
  // the loop reads the button as held and does not need a new press.
  GameOverFlag = 0;
  game.Step(1);
  ASSERT_EQ(FieldStopFlag, 1);
  ASSERT_EQ(started.size(), before + 1);
  EXPECT_EQ(started.back(), TEventManager::StartedEvent("PauseMenu", ""));
  // The menu stays over the stopped field, whatever is held, until its
  // cancel closes it and its fade ends.
  game.Step(60);
  EXPECT_EQ(started.size(), before + 1);
  EXPECT_EQ(FieldStopFlag, 1);
  // The first scripted frame releases the pause button and the second presses 0x20, the menu's
  // cancel. The 60 frames leave time for the fade, after which the stop flag falls back to 0.
  game.ScriptButtons({0, 0x20});
  game.Step(60);
  ASSERT_EQ(FieldStopFlag, 0);
  EXPECT_EQ(started.size(), before + 1);
  const size_t opened = started.size();
  game.PressKey(FieldSkipKey);
  game.Step(1);
  game.ReleaseKey(FieldSkipKey);
  // The skip form closes in the frame that opened it.
  EXPECT_EQ(started.size(), opened + 1);
  EXPECT_EQ(started.back(), TEventManager::StartedEvent("PauseMenu", "Skip"));
  EXPECT_EQ(game.Close(), 0);
}

TEST(DungeonLoop, AStoppedFieldRunsOnlyItsQueuesAndLeavesOnCodeThree) {
  HeadlessGame game;
  ASSERT_TRUE(InTheDungeon(game));
  TBattleLoop* dungeon = game.FrontLoop<TBattleLoop>();
  FieldStopFlag = 1;
  const uint32_t clock = GetFieldClock();
  game.Step(3);
  EXPECT_EQ(GetFieldClock(), clock);
  EXPECT_EQ(game.FrontLoop<TBattleLoop>(), dungeon) << "code 6 costs nothing";
  // A stopped field still takes requests from the queue, but these codes do not make it leave,
  // even though a map is named. Code 4 also leaves a line in the log.
  for (const uint32_t code : {0u, 1u, 4u}) {
    GetEventManager()->RequestScene({code, TownMap, 0});
    game.Step(1);
    EXPECT_EQ(game.FrontLoop<TBattleLoop>(), dungeon) << "code " << code << " dropped";
  }
  EXPECT_NE(game.Log().find("scene request 4"), std::string::npos);
  GetEventManager()->RequestScene({3, "", 0});
  // Called directly, not through game.Step, so that the returned code can be read and the loop is
  // still there to be inspected. A step would act on the code and put a loading loop in its place.
  EXPECT_EQ(dungeon->UpdateFrame(), 0x2cu);
  EXPECT_TRUE(dungeon->GetSceneFrame()->GetChildren().empty());
  EXPECT_TRUE(dungeon->GetCameraFrame()->GetChildren().empty());
  EXPECT_FALSE(GetFieldManager()->HasObjectManager()) << "the map was left";
  EXPECT_EQ(game.Close(), 0);
}

TEST(DungeonLoop, CodeThreeHandsOverWithoutDrawing) {
  HeadlessGame game;
  ASSERT_TRUE(InTheDungeon(game));
  // Forgets the draws of the frames before, so the count below covers the hand-over frame alone.
  platform::ClearD3DCalls();
  GetEventManager()->RequestScene({3, "", 0});
  game.Step(1);
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::Present"), 0u);
  EXPECT_NE(game.FrontLoop<TLoadingLoop>(), nullptr);
  EXPECT_EQ(game.LoopStack().GetCount(), 1u);
  EXPECT_EQ(game.Close(), 0);
}

float Yaw(TBattleLoop& dungeon) { return dungeon.GetFieldCamera()->GetYaw(); }

// The difference passes through the camera's wrap, so two yaws on either side of the seam count as
// close. fabs drops the direction of the turn.
float Gap(float a, float b) { return std::fabs(TCamera::WrapDegrees(a, -b)); }

TEST(DungeonLoop, TheShouldersTurnReCentreAndLookFreely) {
  HeadlessGame game;
  ASSERT_TRUE(InTheDungeon(game));
  TBattleLoop& dungeon = *game.FrontLoop<TBattleLoop>();
  const float behind = Yaw(dungeon);

  // One shoulder turns, both pressed briefly re-centre once the lock ran out.
  game.HoldButtons(0x200);
  game.Step(10);
  EXPECT_GT(Gap(Yaw(dungeon), behind), 20.0f);
  // 0x600 is both shoulders together, 0x200 and 0x400. Three frames count as a brief press, while
  // the eight frames further down set the latch. The turn just made starts a lock, so the view has
  // not yet moved 3 frames after the release but is back behind the hero after 5.
  game.HoldButtons(0x600);
  game.Step(3);
  game.HoldButtons(0);
  game.Step(3);
  EXPECT_GT(Gap(Yaw(dungeon), behind), 20.0f) << "the lock still runs";
  game.Step(2);
  EXPECT_LT(Gap(Yaw(dungeon), behind), 1.0f) << "re-centred behind the hero";
  EXPECT_EQ(HeldButtonLatch, 0);

  // Held longer: free-look until both are released.
  game.Step(2);
  game.HoldButtons(0x600);
  game.Step(8);
  EXPECT_EQ(HeldButtonLatch, 1);
  // Letting go of one shoulder must not end free-look. The latch falls only in the frame that
  // finds neither held.
  game.HoldButtons(0x200);
  game.Step(1);
  EXPECT_EQ(HeldButtonLatch, 1) << "one still held";
  game.HoldButtons(0);
  game.Step(1);
  EXPECT_EQ(HeldButtonLatch, 0);
  EXPECT_EQ(game.Close(), 0);
}

TEST(DungeonLoop, AMapLeftLongAgoCatchesUpAtMostAThousandFrames) {
  HeadlessGame game;
  ASSERT_TRUE(InTheDungeon(game));
  EXPECT_EQ(game.FrontLoop<TBattleLoop>()->GetCatchUpFrames(), 0u) << "the first visit";
  GetEventManager()->RequestScene({3, "", 0});
  game.Step(1);
  // The clock is moved directly, which spares running 5000 real frames while the map is left.
  for (int i = 0; i < 5000; ++i) AdvanceFieldClock();
  // The loading loop is in front by now and takes this request: one frame builds the dungeon and
  // the second runs it. More than 5000 ticks have passed since the map was left, and the catch-up
  // is cut to 1000.
  GetEventManager()->RequestScene({0, DungeonMap, 0});
  game.Step(2);
  ASSERT_NE(game.FrontLoop<TBattleLoop>(), nullptr) << game.Log();
  EXPECT_EQ(game.FrontLoop<TBattleLoop>()->GetCatchUpFrames(), 1000u);
  EXPECT_EQ(game.Close(), 0);
}

TEST(DungeonLoop, AFailingFieldUpdateIsLoggedAndTheNextFrameRuns) {
  HeadlessGame game;
  ASSERT_TRUE(InTheDungeon(game));
  TBattleLoop* dungeon = game.FrontLoop<TBattleLoop>();
  // The table must be saved before the hook is replaced, because the lambda calls the real step
  // through Real. Saved afterwards, the lambda would call itself without end.
  Real = FieldLoopServices;
  static int calls = 0;
  // A static keeps its value when the test is repeated in one process, so the count is set back by
  // hand. Being static also lets the lambda use it without a capture.
  calls = 0;
  FieldLoopServices.updateHits = [] {
    if (++calls == 1) VORN_THROW(vornSDK::Common::CRuntimeException, "the hits failed");
    Real.updateHits();
  };
  // The first call throws inside the update, and the guard turns that into a log entry and the
  // code 0x08. The step below makes the second call, which goes through to the real hits.
  EXPECT_EQ(dungeon->GuardedUpdate(), 0x08u);
  EXPECT_NE(game.Log().find("the hits failed"), std::string::npos);
  EXPECT_NE(game.Log().find("exception CatchHandler"), std::string::npos);
  game.Step(1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(game.FrontLoop<TBattleLoop>(), dungeon);
  FieldLoopServices = Real;
  EXPECT_EQ(game.Close(), 0);
}

// The sample's golem is its large monster: it takes the large body rank and,
// overlapping the hero, leaves the whole push to the hero; the slime shares it.
TEST(DungeonLoop, TheGolemIsTheLargeMonsterThatPushesTheHeroAside) {
  HeadlessGame game;
  ASSERT_TRUE(InTheDungeon(game));
  TCharacter* hero = game.FrontLoop<TBattleLoop>()->GetHeroCharacter();
  TFieldObjectManager& objects = *GetFieldManager()->GetObjectManager();
  // Monster 2 has rank 3 and does not move at all, while monster 1 has rank 2 and gives way
  // together with the hero.
  const struct {
    uint32_t monsterId;
    uint8_t rank;
    bool heroTakesAll;
  } cases[] = {{2, 3, true}, {1, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.monsterId);
    // The monster stands 0.2 to the hero's positive x, so a push apart moves the hero toward
    // negative x. Both corners of the spawn area are this same point, which fixes the spot
    // exactly.
    const D3DXVECTOR3 at = hero->GetPosition() + D3DXVECTOR3(0.2f, 0.0f, 0.0f);
    const uint32_t id = objects.SpawnEnemyInArea(c.monsterId, 1, at, at, D3DXVECTOR3(0, 0, 1), nullptr);
    TCharacter* monster = GetFieldManager()->FindEnemy(id);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->GetBodyRank(), c.rank);
    *hero->GetDisplacement() = *monster->GetDisplacement() = D3DXVECTOR3(0, 0, 0);
    hero->CollideWithBody(monster);
    const D3DXVECTOR3 heroMove = *hero->GetDisplacement(), monsterMove = *monster->GetDisplacement();
    EXPECT_LT(heroMove.x, 0.0f) << "the hero gives way";
    // Comparing with exact zero is right here: the displacement was set to 0 just before the
    // collision, so a monster that takes no share still holds that very value.
    EXPECT_EQ(monsterMove.x == 0.0f, c.heroTakesAll);
  }
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
