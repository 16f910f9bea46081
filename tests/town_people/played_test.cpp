// The town's scenes played frame by frame, each in a square of the few
// people it needs: a route kept going by its copies, a gate that walks the
// hero back, the tower guide hired, the cathedral's guards stepping aside
// and an empty page closed by one confirm.
#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Status/TAllyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornFrame.h"
#include "town_world.h"

namespace {

using Played = town_test::TownPlayTest;
using script_kit::FilingLog;
using town_test::Held;

// Compares only x and z, so a difference in height between the object and the point goes
// unnoticed. Facing is checked on request: a test passes false where the scene promises a place
// but no direction. The looked-up object is dereferenced at once, so the number must belong to an
// object on the current map.
void ExpectOn(uint32_t number, uint32_t pointId, bool facing) {
  TEventObject& object = *GetEventManager()->GetEventObject(number);
  const EventPoint& point = GetEventManager()->GetEventPoint(pointId);
  const D3DXVECTOR3 at = object.GetFrame()->GetPosition();
  EXPECT_NEAR(at.x, point.position.x, 0.05) << number << " on " << pointId;
  EXPECT_NEAR(at.z, point.position.z, 0.05) << number << " on " << pointId;
  if (!facing) return;
  const D3DXVECTOR3 direction = object.GetCharacter()->GetDirection();
  EXPECT_NEAR(direction.x, point.direction.x, 1e-2) << number << " facing " << pointId;
  EXPECT_NEAR(direction.z, point.direction.z, 1e-2) << number << " facing " << pointId;
}

TEST_F(Played, ASoldierWalksTheLineVanishesAndComesBackOutAtTheNextPoint) {
  vorn_test::HeadlessGame& game = Enter({52007});
  FilingLog log;
  log.Call("Befor_Town", 52007);
  log.Call("Befor_Town", 52007);
  // One round is 32 commands: eleven walks out, a turn and a warp, ten walks back, four along the
  // second line, a turn and a warp, and three back. Two calls therefore leave 64.
  EXPECT_EQ(log.Background(52007).size(), 2 * 32u) << "a second call appends a second round";
  TEventObject& soldier = *GetEventManager()->GetEventObject(52007);
  // Here -1 means "not seen yet". The search ends at the first return to view, or after 1200
  // frames if he never comes back, and the two assertions below tell which half failed.
  int vanished = -1, back = -1;
  for (int frame = 0; frame < 1200 && back < 0; ++frame) {
    game.Step(1);
    if (vanished < 0 && !soldier.IsVisible()) vanished = frame;
    if (vanished >= 0 && soldier.IsVisible()) back = frame;
  }
  ASSERT_GE(vanished, 0) << "the soldier vanishes at the end of the line";
  ASSERT_GE(back, 0);
  // Both numbers are loop indices taken after a step. Hidden from index v to v + 178 and visible
  // again at v + 179, he is seen missing on 179 steps for a warp of 180.
  EXPECT_EQ(back - vanished, 179) << "gone for the warp's 180 frames";
  ExpectOn(52007, 2111, true);
  // The warp is not the last command of the round, so the queue must still hold the walks that
  // follow it.
  EXPECT_TRUE(soldier.HasBackgroundCommands());
}

TEST_F(Played, WithoutThePassTheHeroIsWalkedToTheGatesPlaceAndTheGuardTurnsBack) {
  vorn_test::HeadlessGame& game = Enter({50100, 50008, 52013});
  // Kept as a copy before any scene runs, since the guard may turn during the scenes; the
  // comparison comes after both have ended.
  const D3DXVECTOR3 guardFacing = GetEventManager()->GetEventObject(52013)->GetCharacter()->GetDirection();
  // The second script starts from where the first left the hero, so place 11 is reached by a walk
  // from place 10 and not from his entry position.
  for (const auto& [script, place] : {std::pair{"Before_Dun03", 10u}, std::pair{"Before_Dun00", 11u}}) {
    FilingLog log;
    script_kit::SceneRunner runner(game, log);
    const script_kit::SceneRun run = runner.Start(script, 50100);
    EXPECT_TRUE(run.ended) << script << ": " << run.unfinished;
    ExpectOn(0, place, false);
  }
  const D3DXVECTOR3 after = GetEventManager()->GetEventObject(52013)->GetCharacter()->GetDirection();
  EXPECT_NEAR(after.x, guardFacing.x, 1e-2);
  EXPECT_NEAR(after.z, guardFacing.z, 1e-2);
}

TEST_F(Played, HiredForADayTheGuideJoinsThePartyTakesHisFeeAndSaysSo) {
  vorn_test::HeadlessGame& game = Enter({50008});
  Hold(9409, Held::Bag);
  // Cleared first, so that the 1 read after the scene can only have been set by the scene.
  SetFlag(4000, 0);
  GetStatusManager()->GetHeroStatus()->SetMoney(150);
  FilingLog log;
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions options;
  options.answers = {0};
  options.fast = true;
  const script_kit::SceneRun run = runner.Start("Town", 50008, "", options);
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_EQ(Flag(4000), 1);
  // 150 less the 50 left makes a fee of 100.
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 50u);
  // This has to be an ASSERT: front() on an empty list in the next check would be undefined
  // behaviour.
  ASSERT_EQ(GetFieldManager()->GetCompanions()->size(), 1u);
  EXPECT_EQ(GetFieldManager()->GetCompanions()->front()->EndFlag, 4000u);
  GetFieldManager()->GetCompanions()->clear();
}

TEST_F(Played, ShownThePassTheCathedralGuardsWalkToTheirPlacesAndTakeTheirFacings) {
  vorn_test::HeadlessGame& game = Enter({52010, 52011});
  // The pass lies in storage and not in the bag, so the scene has to accept it from there too.
  Hold(9413, Held::Storage);
  FilingLog log;
  script_kit::SceneRunner runner(game, log);
  // The talk is started at 52011 alone, yet both guards have to end on their points.
  const script_kit::SceneRun run = runner.Start("Town", 52011);
  EXPECT_TRUE(run.ended) << run.unfinished;
  ExpectOn(52010, 2000, true);
  ExpectOn(52011, 2001, true);
}

TEST_F(Played, HunterTwosEmptyPageClosesOnOneConfirmUnderItsPlate) {
  vorn_test::HeadlessGame& game = Enter({50009});
  // Flag 7 at 1 is the state with the talks off.
  SetFlag(7, 1);
  FilingLog log;
  script_kit::SceneRunner runner(game, log);
  const script_kit::SceneRun run = runner.Start("Town", 50009);
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_EQ(log.Count("TMessageCommand"), 0u);
  // Read after the scene has ended, so the plate's name must outlast the closing of the page.
  EXPECT_EQ(GetMessageWindow()->speakerName, "ハンター２");
  EXPECT_EQ(GetMessageWindow()->nameOffset, 98u);
}

}  // namespace
