// The labyrinth's floors made by rule from their numbers: each the same in
// every build and none like another; its arrivals at crossings and its exits
// at dead ends before their arches, every exit within the floor's walk of
// every arrival along the cells; its pop points and box spots on squares of
// their own with room round them; the first floors smaller and quicker.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "sample_world/labyrinth_rock.h"
#include "sample_world/labyrinth_maze.h"

namespace {

using vorn_tools::LabyrinthMaze;
using vorn_tools::LabyrinthSpot;

constexpr uint32_t Floors = 60;
constexpr float HeroStep = 0.1f;

LabyrinthMaze Maze(uint32_t floor) {
  return vorn_tools::MakeLabyrinthMaze(floor, vorn_tools::LabyrinthWalkLimit(floor, HeroStep));
}

// Each floor's maze in turn, its failures naming the floor.
template <class Each>
void ForEveryFloor(const Each& each) {
  for (uint32_t floor = 0; floor < Floors; ++floor) {
    SCOPED_TRACE("floor " + std::to_string(floor));
    each(floor, Maze(floor));
  }
}

vorn_tools::RoomPlan PlanOf(const LabyrinthMaze& maze) {
  vorn_tools::RoomPlan plan;
  plan.x0 = maze.x0;
  plan.z0 = maze.z0();
  plan.x1 = maze.x1();
  plan.z1 = maze.z1;
  return plan;
}

// The sides (north, east, south, west) of a spot in the middle of its square
// that a way leaves by: both cells of the stone between it and the next
// square open.
std::vector<int> WaysOut(const LabyrinthMaze& maze, const LabyrinthSpot& spot) {
  const float dx[] = {0, 1, 0, -1}, dz[] = {1, 0, -1, 0};
  const vorn_tools::RoomPlan plan = PlanOf(maze);
  std::vector<int> sides;
  for (int side = 0; side < 4; ++side) {
    const float out = 1.5f * vorn_tools::LabyrinthCell, across = 0.5f * vorn_tools::LabyrinthCell;
    bool open = true;
    for (const float lane : {-across, across}) {
      const float x = spot.x + dx[side] * out + dz[side] * lane, z = spot.z + dz[side] * out + dx[side] * lane;
      open = open && vorn_tools::OnLabyrinthWay(maze.ways, plan, x, z, 0.1f);
    }
    if (open) sides.push_back(side);
  }
  return sides;
}

std::string Text(const vorn_tools::LabyrinthWays& ways) {
  std::string text;
  for (const std::string& row : ways) text += row + "/";
  return text;
}

TEST(LabyrinthMaze, EachFloorIsTheSameInEveryBuildAndNoneLikeAnother) {
  // The first floor as every build makes it: the generator is the kit's own.
  EXPECT_EQ(Text(Maze(0).ways),
            "#############/#.....#.....#/#.....#.....#/#..####..####/#........#..#/#........#..#/####..####..#/"
            "#...........#/#...........#/#..#..#..#..#/#..#........#/#..#........#/#############/");
  std::set<std::string> seen;
  for (uint32_t floor = 0; floor < Floors; ++floor) {
    const std::string ways = Text(Maze(floor).ways);
    EXPECT_EQ(Text(Maze(floor).ways), ways) << "floor " << floor << " made twice";
    EXPECT_TRUE(seen.insert(ways).second) << "floor " << floor << " repeats another";
  }
}

TEST(LabyrinthMaze, ArrivalsStandAtCrossingsAndExitsAtDeadEndsBeforeTheirArches) {
  ForEveryFloor([](uint32_t, const LabyrinthMaze& maze) {
    ASSERT_EQ(maze.arrivals.size(), 3u);
    ASSERT_EQ(maze.exits.size(), 3u);
    ASSERT_EQ(maze.arches.size(), 3u);
    for (const LabyrinthSpot& arrival : maze.arrivals) {
      const std::vector<int> out = WaysOut(maze, arrival);
      EXPECT_GE(out.size(), 3u) << "arrival at " << arrival.x << ", " << arrival.z;
      // He looks along a way.
      const int facing = arrival.facingZ > 0.5f ? 0 : arrival.facingX > 0.5f ? 1 : arrival.facingZ < -0.5f ? 2 : 3;
      EXPECT_THAT(out, testing::Contains(facing)) << "arrival at " << arrival.x << ", " << arrival.z;
    }
    for (size_t k = 0; k < maze.exits.size(); ++k) {
      const LabyrinthSpot& exit = maze.exits[k];
      const LabyrinthSpot& arch = maze.arches[k];
      ASSERT_EQ(WaysOut(maze, exit).size(), 1u) << "exit at " << exit.x << ", " << exit.z;
      // The arch on the end wall, three units on from the exit, faces back
      // down the one way in.
      EXPECT_NEAR(std::hypot(arch.x - exit.x, arch.z - exit.z), vorn_tools::LabyrinthCell, 1e-4f);
      EXPECT_NEAR(arch.facingX, (exit.x - arch.x) / vorn_tools::LabyrinthCell, 1e-4f);
      EXPECT_NEAR(arch.facingZ, (exit.z - arch.z) / vorn_tools::LabyrinthCell, 1e-4f);
      const int lit =
          static_cast<int>(std::count_if(maze.torches.begin(), maze.torches.end(), [&](const LabyrinthSpot& t) {
            return std::hypot(t.x - arch.x, t.z - arch.z) < 2.5f;
          }));
      EXPECT_EQ(lit, 2) << "torches beside the arch at " << arch.x << ", " << arch.z;
    }
  });
}

TEST(LabyrinthMaze, EveryExitLiesWithinTheFloorsWalkOfEveryArrivalTheFirstFloorsSooner) {
  ForEveryFloor([](uint32_t floor, const LabyrinthMaze& maze) {
    const float limit = vorn_tools::LabyrinthWalkLimit(floor, HeroStep);
    EXPECT_LE(limit, vorn_tools::LabyrinthFloorFrames / 4 * HeroStep);
    for (const LabyrinthSpot& arrival : maze.arrivals) {
      for (const LabyrinthSpot& exit : maze.exits) {
        const float walk = vorn_tools::LabyrinthWalk(maze.ways, PlanOf(maze), arrival.x, arrival.z, exit.x, exit.z);
        EXPECT_GT(walk, 2 * 3 * vorn_tools::LabyrinthCell)
            << "a few squares on from " << arrival.x << ", " << arrival.z;
        EXPECT_LE(walk, limit) << "from " << arrival.x << ", " << arrival.z << " to " << exit.x << ", " << exit.z;
      }
    }
  });
  EXPECT_LT(vorn_tools::LabyrinthWalkShare(0), vorn_tools::LabyrinthWalkShare(59));
  EXPECT_FLOAT_EQ(vorn_tools::LabyrinthWalkShare(59), 0.25f);
  EXPECT_LT(vorn_tools::LabyrinthSizeOf(0).columns * vorn_tools::LabyrinthSizeOf(0).rows,
            vorn_tools::LabyrinthSizeOf(59).columns * vorn_tools::LabyrinthSizeOf(59).rows);
}

TEST(LabyrinthMaze, PopPointsAndBoxSpotsStandOnSquaresOfTheirOwnWithRoomRound) {
  ForEveryFloor([](uint32_t, const LabyrinthMaze& maze) {
    EXPECT_EQ(maze.popPoints.size(), 3u);
    EXPECT_EQ(maze.boxSpots.size(), 2u);
    std::set<std::pair<float, float>> taken;
    for (const auto* spots : {&maze.arrivals, &maze.exits, &maze.popPoints, &maze.boxSpots}) {
      for (const LabyrinthSpot& spot : *spots)
        EXPECT_TRUE(taken.insert({spot.x, spot.z}).second) << spot.x << ", " << spot.z;
    }
    // A monster set down anywhere in a pop point's box of 2 x 2 keeps half a
    // unit from the stone.
    for (const LabyrinthSpot& spot : maze.popPoints) {
      EXPECT_TRUE(vorn_tools::OnLabyrinthWay(maze.ways, PlanOf(maze), spot.x, spot.z, 1.5f))
          << spot.x << ", " << spot.z;
    }
    for (const LabyrinthSpot& spot : maze.boxSpots) {
      EXPECT_TRUE(vorn_tools::OnLabyrinthWay(maze.ways, PlanOf(maze), spot.x, spot.z, 1.5f))
          << spot.x << ", " << spot.z;
    }
  });
}

}  // namespace
