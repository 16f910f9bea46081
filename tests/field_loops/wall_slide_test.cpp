// Bodies slide along the walls of the sample's well floors: the walls are one
// flat wall piece per map chip, and a body pushed along them at 45 degrees
// into the wall passes over every seam between two pieces and stops only
// where the run ends.
#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Field/TBodyRegistry.h"
#include "Loop/TBattleLoop.h"
#include "Map/TMapCollision.h"
#include "field_steps.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

// A straight run of wall over several chips: a body starts by one end and
// stops where the far end (a corner, or a crate, the notice board or the
// training stone standing by the wall) holds it.
struct WallRun {
  const char* map;
  const char* name;
  D3DXVECTOR3 start, stop;  // the body's centre on the floor, a radius off the wall
  D3DXVECTOR3 inward;       // the wall's face, towards the floor
};

// Where a body's sphere gets to when it is pushed along the wall, a step of
// the hero's run at a time, along and into the wall as the hero's body pass
// sweeps it; it stops when it makes no more headway.
D3DXVECTOR3 SlideAlong(TMapCollision& world, const WallRun& run, float radius) {
  D3DXVECTOR3 along = run.stop - run.start;
  D3DXVec3Normalize(&along, &along);
  D3DXVECTOR3 at(run.start.x, radius, run.start.z);
  for (int step = 0; step < 1000; ++step) {
    TCollisionQuery query = MakeCollisionQuery(at, (along - run.inward) * 0.07f, radius);
    query.flags = vornSDK::DX8::CollideFindGround;
    world.Collide(query);
    const D3DXVECTOR3 next = query.position + query.move;
    const D3DXVECTOR3 moved = next - at;
    at = next;
    if (D3DXVec3Dot(&moved, &along) < 0.001f) break;
  }
  return at;
}

class WallSlide : public ::testing::TestWithParam<WallRun> {};

TEST_P(WallSlide, ABodyPushedAlongTheWallPassesItsSeams) {
  const WallRun run = GetParam();
  HeadlessGame game;
  TBattleLoop* dungeon = NewGameIn<TBattleLoop>(game, 0, run.map);
  ASSERT_NE(dungeon, nullptr) << game.Log();
  TMapCollision* world = GetCurrentBodyCollision();
  ASSERT_NE(world, nullptr);
  ASSERT_FLOAT_EQ(dungeon->GetHeroCharacter()->GetRadius(), 0.5f) << "the runs' ends are a hero's radius off";
  const D3DXVECTOR3 end = SlideAlong(*world, run, 0.5f);
  EXPECT_NEAR(end.x, run.stop.x, 0.05f) << run.name;
  EXPECT_NEAR(end.z, run.stop.z, 0.05f) << run.name;
  EXPECT_EQ(game.Close(), 0);
}

// The chips are 4 units square: the first floor's north wall has seams at
// x 4 and 8, its west wall at z -4; the second floor's walls at x 4, 8 and 12
// and at z -4, -8 and -12.
constexpr const char* SecondFloor = "dun01_02_00.bmap";
INSTANTIATE_TEST_SUITE_P(
    WellFloors, WallSlide,
    ::testing::Values(
        WallRun{DungeonMap, "first floor, north wall, east to the board", {0.5f, 0, -0.5f}, {10.1f, 0, -0.5f},
                {0, 0, -1}},
        WallRun{DungeonMap, "first floor, north wall, west", {10.1f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, -1}},
        WallRun{DungeonMap, "first floor, west wall to the crate", {0.5f, 0, -0.5f}, {0.5f, 0, -8.05f}, {1, 0, 0}},
        WallRun{SecondFloor, "second floor, north wall, east", {0.5f, 0, -0.5f}, {15.5f, 0, -0.5f}, {0, 0, -1}},
        WallRun{SecondFloor, "second floor, east wall, south", {15.5f, 0, -0.5f}, {15.5f, 0, -15.5f}, {-1, 0, 0}},
        WallRun{SecondFloor, "second floor, west wall to the training stone", {0.5f, 0, -0.5f}, {0.5f, 0, -3.15f},
                {1, 0, 0}},
        WallRun{SecondFloor, "second floor, west wall, south of the stone", {0.5f, 0, -4.9f}, {0.5f, 0, -15.5f},
                {1, 0, 0}}));

}  // namespace
