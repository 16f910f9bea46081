// The guild's people's routines: Firin's patrol and the two women's swaying
// go on their background queues and repeat for as long as the map stays.
#include <gtest/gtest.h>

#include <set>

#include "Char/TCharacter.h"
#include "Event/TEventObject.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "guild_world.h"

namespace {

using GuildRoutines = guild_test::GuildWorldTest;

// The object must exist on the map, since the lookup's result is used directly.
D3DXVECTOR3 PositionOf(uint32_t number) {
  return GetEventManager()->GetEventObject(number)->GetFrame()->GetPosition();
}

// The motion number now set on the main mesh of the object's character.
uint32_t MotionOf(uint32_t number) {
  return GetEventManager()->GetEventObject(number)->GetCharacter()->GetMainMesh()->motion;
}

// Steps until the object stands within a step of the spot; the frames it took, -1 at the cap.
int StepUntilAt(vorn_test::HeadlessGame& game, uint32_t number, const D3DXVECTOR3& spot, int cap) {
  for (int frame = 0; frame < cap; ++frame) {
    const D3DXVECTOR3 at = PositionOf(number);
    // Compares x and z only, each on its own, and leaves height out. It is tested before stepping,
    // so an object already there gives 0.
    if (std::abs(at.x - spot.x) < 0.05f && std::abs(at.z - spot.z) < 0.05f) return frame;
    game.Step(1);
  }
  return -1;
}

// Files the routines for six people and checks each background queue, then does the same with flag
// 7 set, when neither entry point may file anything.
TEST_F(GuildRoutines, EachPersonGetsItsOwnRoutineOnItsBackgroundQueueAndNothingElse) {
  script_kit::FilingLog log;
  for (const uint32_t number : {52002u, 52005u, 52006u, 52001u, 62001u, 52008u}) log.Call("Befor_Dain", number);
  // The routines must stay off the event's own queue.
  EXPECT_TRUE(log.Pending().empty()) << log.Text();
  // The round walks to 3002 and then to 3000, turning before and after each walk.
  EXPECT_TRUE(script_kit::Matches(log.Background(52002), script_kit::Vocabulary::Frame, R"(
    TTurnToDirectionCommand(52002,3001,20); TWalkToPointCommand(52002,3002,1); TTurnToDirectionCommand(52002,3002,100)
    TTurnToDirectionCommand(52002,3003,20); TWalkToPointCommand(52002,3000,1); TTurnToDirectionCommand(52002,3000,100)
  )"));
  EXPECT_TRUE(script_kit::Matches(log.Background(52005), script_kit::Vocabulary::Frame,
                                  "TLoopMotionCommand(52005,5,2,1); TLoopMotionCommand(52005,0,2,1)"));
  EXPECT_TRUE(script_kit::Matches(log.Background(52006), script_kit::Vocabulary::Frame,
                                  "TLoopMotionCommand(52006,10,1,1); TLoopMotionCommand(52006,0,1,1)"));
  for (const uint32_t number : {52001u, 52008u}) EXPECT_TRUE(log.Background(number).empty()) << number;
  // Six commands for Firin and two for each woman make ten. The total also covers 62001, whose
  // queue is not checked by itself.
  EXPECT_EQ(log.Entries().size(), 10u) << script_kit::FilingLog::Text(log.Entries());

  SetFlag(7, 1);
  // A new log, so that the ten entries above do not count.
  script_kit::FilingLog quiet;
  for (const uint32_t number : {52002u, 52005u, 52006u}) quiet.Call("Befor_Dain", number);
  for (const uint32_t number : {52002u, 52005u, 62001u, 62004u, 62008u}) quiet.Call("Dain", number);
  EXPECT_TRUE(quiet.Entries().empty()) << "flag 7 set: " << script_kit::FilingLog::Text(quiet.Entries());
}

// Lets the routines run in the world and watches positions and motions instead of commands.
TEST_F(GuildRoutines, FirinWalksHerRoundAgainAndTheWomenKeepSwaying) {
  for (const uint32_t number : {52002u, 52005u, 52006u}) {
    script_kit::FilingLog log;
    log.Call("Befor_Dain", number);
  }
  // Where the walks to 3002 and 3000 end, six units apart in x.
  const D3DXVECTOR3 far{34, 0, -30}, near{28, 0, -30};
  std::set<uint32_t> ratsi, risti;
  // Out to 3002, back to 3000, and out again: the copies re-queued keep the round going.
  for (const D3DXVECTOR3& spot : {far, near, far}) {
    game.Step(5);
    // Each leg has its own cap of 900 frames.
    ASSERT_GE(StepUntilAt(game, 52002, spot, 900), 0) << "Firin did not reach " << spot.x;
    ratsi.insert(MotionOf(52005));
    risti.insert(MotionOf(52006));
  }
  // Three samples at the stops could miss one of the two motions, so each of these frames is
  // sampled too; the sets must match exactly, with no third motion.
  for (int frame = 0; frame < 120; ++frame) {
    game.Step(1);
    ratsi.insert(MotionOf(52005));
    risti.insert(MotionOf(52006));
  }
  EXPECT_EQ(ratsi, (std::set<uint32_t>{0, 5}));
  EXPECT_EQ(risti, (std::set<uint32_t>{0, 10}));
  // A routine that ran only once would have left its queue empty by now.
  for (const uint32_t number : {52002u, 52005u, 52006u}) {
    EXPECT_TRUE(GetEventManager()->GetEventObject(number)->HasBackgroundCommands()) << number;
  }
}

}  // namespace
