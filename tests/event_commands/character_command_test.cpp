// Character commands on a bare figure with motions of five frames: passes,
// circuits that re-queue themselves, turns, walks, warps and the ally hire.
#include <cmath>

#include "Char/TCharacterControl.h"
#include "EventCommand/TCharacterCommands.h"
#include "EventCommand/TJoinAllyCommand.h"
#include "Field/TFieldManager.h"
#include "Status/TAllyStatus.h"
#include "Status/TStatusManager.h"
#include "character_fixture.h"
#include "command_fixture.h"
#include "support/log_in_temp_dir.h"
#include "support/monster_kinds.h"

namespace command_test {
namespace {

// Matches may overlap, since the search goes on one character after the last hit. A part that is
// absent gives 0.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Every test starts with event figure 20 in `object`, at the origin and facing +z. The commands
// are built directly on it and executed by hand, so one Execute call stands for one frame and the
// tests can count frames exactly.
class CharacterCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    // Thirty motions of five frames each, numbered 0 to 4, so one pass from frame 0 to the last
    // takes four steps. The figures keep a pointer to this mesh, which as a member of the fixture
    // outlives the base TearDown.
    CommandTest::SetUp();
    mesh = character_test::MotionMesh(std::vector<uint16_t>(30, 5));
    object = &Figure(20, {0, 0, 0});
  }
  void TearDown() override {
    // The hero is let go before the base fixture takes down the scene it was made in.
    heroFigure.reset();
    CommandTest::TearDown();
  }
  // The reference returned is good only while the event manager holds the object: Points drops the
  // objects filed before it, so a figure needed after that call must be made after it.
  TEventObject& Figure(uint32_t number, const D3DXVECTOR3& position) {
    smart_ptr<TCharacter> figure =
        character_test::MakeCharacter(scene, position, 0.5f, TCharacter::RankEventFigure, &mesh);
    figure->GetControl().SetDirection(D3DXVECTOR3(0, 0, 1));
    smart_ptr<TEventObject> made(new TEventObject(number, figure));
    GetEventManager()->AddEventObject(made);
    return *made;
  }
  TCharacter& Character() const { return *object->GetCharacter(); }
  // Gives the number of the Execute call that first returned true, or 0 when the limit runs out.
  // The 0 matches no expected count, so a command that never ends fails its check instead of
  // hanging the test.
  template <class Command>
  static int ExecutionsToDone(Command& command, int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      if (command.Execute()) return n;
    }
    return 0;
  }

  vornSDK::DX8::CMesh8 mesh;
  TEventObject* object = nullptr;
  smart_ptr<TCharacter> heroFigure;
};

TEST_F(CharacterCommandTest, MotionsPlayTheirPassesAndLoopsRequeue) {
  for (uint16_t passes : {0, 1, 3}) {
    // Set to a motion other than 2 before each round, so that finding 2 afterwards shows this
    // round's command changed it.
    Character().GetMainMesh()->motion = 1;
    TPlayMotionCommand play(object, 2, passes, 1);
    // A pass count of 0 plays as one pass: the counts 0, 1 and 3 take 4, 4 and 12 executions.
    EXPECT_EQ(ExecutionsToDone(play), 4 * (passes < 1 ? 1 : passes)) << passes;
    EXPECT_EQ(Character().GetMainMesh()->motion, 2u);
  }
  EXPECT_FALSE(object->HasBackgroundCommands());
  TLoopMotionCommand loop(object, 5, 1, 1);
  EXPECT_EQ(ExecutionsToDone(loop), 4);
  object->Update();  // the copy runs from the background queue
  EXPECT_TRUE(object->HasBackgroundCommands());
  EXPECT_EQ(Character().GetMainMesh()->frame, 1u) << "the copy plays the same motion again";
  TSetMotionCommand set(object, 7, 0);
  // The motion is set by IsDone alone, with no Execute call before it.
  EXPECT_TRUE(set.IsDone());
  EXPECT_EQ(Character().GetMainMesh()->motion, 7u);
  EXPECT_EQ(Character().GetControl().loopFlag, 0);
  TWaitMotionCommand wait(object);
  // Motion 7 was only just set and stands at its first frame, so the wait lasts the four steps to
  // frame 4.
  EXPECT_EQ(ExecutionsToDone(wait), 4);
  EXPECT_FALSE(wait.GetDoneFlag()) << "it serves as an idle command";
  TStopAnimationCommand stop(object, 9, 99);
  // Holding a frame has no end of its own: the command stays unfinished however often it runs
  // here, and frame 99 of a five-frame motion becomes 4.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(stop.Execute());
  EXPECT_EQ(Character().GetMainMesh()->motion, 9u);
  EXPECT_EQ(Character().GetMainMesh()->frame, 4u) << "clamped to the last frame";
}

// The commands get either an object with no character or no object at all. Both must end them,
// because a command that waited for a figure that isn't there would hold up its event for good.
TEST_F(CharacterCommandTest, AnObjectWithoutACharacterEndsEachCommandAtOnceSayingSo) {
  TEventObject& sign = Place(30, false);
  std::vector<smart_ptr<TEventCommand>> commands;
  commands.emplace_back(new TPlayMotionCommand(&sign, 2, 1, 0));
  commands.emplace_back(new TLoopMotionCommand(&sign, 2, 1, 0));
  commands.emplace_back(new TStopAnimationCommand(&sign, 2, 0));
  commands.emplace_back(new TWaitMotionCommand(&sign));
  commands.emplace_back(new TSetMotionCommand(&sign, 2, 0));
  commands.emplace_back(new TTurnToPointCommand(&sign, 1.0f, 0.0f, 1.0f));
  commands.emplace_back(new TTurnToDirectionCommand(&sign, 1.0f, 0.0f, 0.0f, 5));
  commands.emplace_back(new TWalkToPointCommand(&sign, D3DXVECTOR3(1, 0, 0), 0));
  commands.emplace_back(new TMoveToPointCommand(&sign, 0, 3, 4));
  commands.emplace_back(new TWarpEventObjectCommand(&sign, 3, 0));
  commands.emplace_back(new TWarpEventObjectCommand(nullptr, 3, 0));
  commands.emplace_back(new TShowEventObjectCommand(nullptr, 1));
  for (size_t i = 0; i < commands.size(); ++i) {
    // A new watch for each command, so the count covers that command's lines alone. Execute,
    // IsDone and the second Execute together may log the message only once.
    const vorn_test::LogWatch log;
    commands[i]->Execute();
    EXPECT_TRUE(commands[i]->IsDone()) << i;
    commands[i]->Execute();
    EXPECT_EQ(Count(log.Added(), "NotFound event object"), 1u) << i << ": " << log.Added();
  }
  EXPECT_FALSE(sign.HasBackgroundCommands()) << "nothing re-queued";
}

TEST_F(CharacterCommandTest, TurnsTakeTheirFramesAndSnap) {
  TTurnToPointCommand toPoint(object, 10.0f, 3.0f, 0.0f);
  // The target lies 3 above the figure's height, yet the facing ends as (1, 0, 0): only x and z
  // count towards the turn.
  EXPECT_EQ(ExecutionsToDone(toPoint), 42);
  D3DXVECTOR3 facing = Character().GetDirection();
  EXPECT_NEAR(facing.x, 1.0f, 1e-5f);
  EXPECT_NEAR(facing.z, 0.0f, 1e-5f);
  TTurnToPointCommand already(object, 10.0f, 0.0f, 0.0f);
  EXPECT_EQ(ExecutionsToDone(already), 42) << "also when it faces the point";
  // The horizontal way to this point has length zero and gives no direction to normalize, hence
  // the check for NaN below. The +x facing left by the turns before must survive.
  TTurnToPointCommand overhead(object, 0.0f, 5.0f, 0.0f);
  EXPECT_EQ(ExecutionsToDone(overhead), 42);
  facing = Character().GetDirection();
  EXPECT_FALSE(std::isnan(facing.x));
  EXPECT_NEAR(facing.x, 1.0f, 1e-5f) << "a point at its own x, z keeps the facing";
  for (uint16_t frames : {0, 1, 3}) {
    TTurnToDirectionCommand turn(object, 0.0f, 0.0f, -1.0f, frames);
    EXPECT_EQ(ExecutionsToDone(turn), frames < 1 ? 1 : frames) << frames;
    EXPECT_NEAR(Character().GetDirection().z, -1.0f, 1e-5f);
    // Faces +x again so that the next frame count has a real turn to make; otherwise the direction
    // check would pass without one.
    Character().GetControl().SetDirection(D3DXVECTOR3(1, 0, 0));
  }
  EXPECT_TRUE(object->HasBackgroundCommands()) << "each turn re-queued a copy";
}

// Covers the last step, which must be cut to the distance left, and the hero standing in the way,
// which must stop the walk without ending it.
TEST_F(CharacterCommandTest, WalkEndsExactlyOnItsTargetAndWaitsForTheHero) {
  // In the air the figure falls 0.02 in its first frame: the frame's
  // displacement.
  Character().GetCollisionQuery()->hitFloor = 0;
  TWalkToPointCommand close(object, D3DXVECTOR3(0.0f, 0.0f, 0.01f), 1);
  EXPECT_TRUE(close.Execute());
  // Only the 0.01 that is left is moved, and the 0.02 fall is replaced rather than added, so the
  // figure can't overshoot or sink on arrival.
  EXPECT_NEAR(Character().GetDisplacement()->z, 0.01f, 1e-7f);
  EXPECT_EQ(Character().GetDisplacement()->y, 0.0f) << "the frame's movement is the way to the target";
  EXPECT_TRUE(object->HasBackgroundCommands()) << "repeat";
  EXPECT_EQ(Character().GetMainMesh()->motion, 3u);

  heroFigure = character_test::MakeCharacter(scene, {0, 0, 1.0f}, 0.5f);
  GetEventManager()->SetHero(heroFigure);
  TWalkToPointCommand blocked(object, D3DXVECTOR3(0, 0, 5), 0);
  // Waiting doesn't count as arriving: the command stays unfinished for as long as the hero stands
  // ahead.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(blocked.Execute());
  EXPECT_EQ(Character().GetMainMesh()->motion, 0u) << "waits standing";
  // The hero is as far away as before but on the other side, so what frees the walk is the side
  // and not the distance.
  heroFigure->SetPosition(D3DXVECTOR3(0, 0, -1.0f));
  blocked.Execute();
  EXPECT_EQ(Character().GetMainMesh()->motion, 3u) << "the hero behind it: it walks again";
}

TEST_F(CharacterCommandTest, MoveArrivesByTheHorizontalDistance) {
  Points({{1, {{0.0f, 4.0f, 0.0f}, {0, 0, 1}}}});
  // Made after Points, which dropped figure 20; `object` has to be set again before it is used.
  object = &Figure(21, {0, 0, 0});
  Character().GetCollisionQuery()->hitFloor = 0;
  TMoveToPointCommand move(object, 1, 6, 8);
  EXPECT_TRUE(move.Execute()) << "straight above: arrived";
  // Exactly 4, not 3.98: the fall of a figure without a floor isn't mixed into the step.
  EXPECT_NEAR(Character().GetDisplacement()->y, 4.0f, 1e-6f) << "the height difference is still carried";
  EXPECT_EQ(Character().GetMainMesh()->motion, 6u);
}

TEST_F(CharacterCommandTest, WarpHidesForItsFramesThenStandsAtThePoint) {
  // Figure 20 is gone after this call, so `object` must not be used below; each round works on a
  // host of its own.
  Points({{2, {{3.0f, 0.0f, 4.0f}, {-1, 0, 0}}}});
  for (uint16_t frames : {0, 1, 3}) {
    TEventObject& host = Figure(40 + frames, {0, 0, 0});
    TWarpEventObjectCommand warp(&host, frames, 2);
    // With 0 or 1 frames the only execution is also the last, so the host is never seen hidden.
    // With 3 it is hidden after the first two and back after the third, and its body rank goes and
    // returns with it.
    const int expected = frames < 1 ? 1 : frames;
    for (int n = 1; n <= expected; ++n) {
      const bool finished = warp.Execute();
      EXPECT_EQ(finished, n == expected) << frames << " " << n;
      EXPECT_EQ(host.IsVisible(), finished);
      EXPECT_EQ(host.GetCharacter()->GetBodyRank(), finished ? TCharacter::RankEventFigure : TCharacter::RankNone);
    }
    EXPECT_EQ(host.GetCharacter()->GetPosition(), D3DXVECTOR3(3.0f, 0.0f, 4.0f));
    EXPECT_NEAR(host.GetCharacter()->GetDirection().x, -1.0f, 1e-5f);
    EXPECT_TRUE(host.HasBackgroundCommands());
  }
}

TEST_F(CharacterCommandTest, AllyLevelFollowsTheHeroAtLeastOne) {
  GetStatusManager()->GetHeroStatus()->GetCurrentClass().level = 5;
  vorn_test::FileMonsterKind(10001);
  vorn_test::FileMonsterKind(10002);
  // The level follows the hero's 5 with an offset of -10, which gives -5 and is raised to 1; the 9
  // passed as a level is not used.
  TJoinAllyCommand follows(10002, 9, 0, 0, 3, 1, -10, 4001, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_TRUE(follows.IsDone());
  // Joining happens inside IsDone, so a second call must not hire the ally again. The count of two
  // companions below depends on it.
  EXPECT_TRUE(follows.IsDone()) << "once";
  TJoinAllyCommand fixed(10001, 3, 1, 2, 1, 0, 0, 4000, 4, 1, 0, 0, 0, 0, 0, 1);
  EXPECT_TRUE(fixed.IsDone());
  const auto& companions = *GetFieldManager()->GetCompanions();
  ASSERT_EQ(companions.size(), 2u);
  EXPECT_EQ(companions.front()->Level, 1u);
  EXPECT_EQ(companions.front()->MonsterId, 10002u);
  EXPECT_EQ(companions.front()->EndFlag, 4001u);
  // Without the follow flag the level passed, 3, is taken as it is, whatever the hero's level.
  EXPECT_EQ(companions.back()->Level, 3u);
  EXPECT_EQ(companions.back()->AreaCode, 4);
  EXPECT_EQ(companions.back()->Hired, 1);
}

}  // namespace
}  // namespace command_test
