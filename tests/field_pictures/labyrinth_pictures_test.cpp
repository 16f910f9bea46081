// The labyrinth's floors as a player sees them on the OpenGL device a moment
// after he arrives: floors of each size and the boss room, stone walls
// standing round the ways (the town's grass, sky and houses nowhere), and the
// way on as he comes to it, walked from his arrival to where its last way
// begins (the floor's monsters away): its lit arch shows down that way. Each compared with its stored
// picture within a tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TCamera.h"
#include "Loop/TBattleLoop.h"
#include "field_loops/field_steps.h"
#include "field_loops/labyrinth_ways.h"
#include "support/golden_picture.h"
#include "support/replay/route.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

// Drawn 3D differs a little between Mesa versions at edges; the shapes must stay.
const vorn_test::PictureTolerance Tolerance{24, 3.0};

struct FloorShot {
  const char* map;
  uint32_t entry;
  const char* golden;
};

// Pixels of the town's colours: its grass's green and its sky's pale blue
// (the status panels' blue among them too).
size_t TownPixels(const vorn_test::Picture& picture) {
  size_t count = 0;
  for (D3DCOLOR p : picture.pixels) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    count += (g > r + 25 && g > b + 25) || (b > r + 30 && g > r + 10 && r + g + b > 300) ? 1 : 0;
  }
  return count;
}

// Pixels of lit stone: brighter than the dark the fog fades into, and grey.
size_t StonePixels(const vorn_test::Picture& picture) {
  size_t count = 0;
  for (D3DCOLOR p : picture.pixels) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    count += r + g + b > 150 && std::abs(r - g) < 40 && std::abs(g - b) < 40 ? 1 : 0;
  }
  return count;
}

// A new game on the OpenGL device, armed, set down at the floor's arrival.
bool Arrive(HeadlessGame& game, const FloorShot& shot) {
  if (!NewGame(game)) return false;
  WearWeaponAndRing();
  Request(game, SceneDungeon, shot.map, shot.entry);
  return StepUntil(game, [&] { return game.FrontLoop<TBattleLoop>() != nullptr; }, 30);
}

class LabyrinthPictures : public testing::TestWithParam<FloorShot> {};

TEST_P(LabyrinthPictures, StoneWallsStandRoundTheWaysWhereTheHeroArrives) {
  const FloorShot& shot = GetParam();
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(Arrive(game, shot)) << game.Log();
  game.Step(40);
  const vorn_test::Picture picture = game.ReadBackPicture();
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/" + shot.golden + ".ppm",
                                 std::string("field_") + shot.golden + ".ppm", Tolerance);
  EXPECT_LT(TownPixels(picture), picture.pixels.size() / 25) << "the town shows";
  EXPECT_GT(StonePixels(picture), picture.pixels.size() / 10) << "the walls and the floor's stone";
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Floors, LabyrinthPictures,
                         testing::Values(FloorShot{"dun05_00_00.bmap", 0, "labyrinth_00"},
                                         FloorShot{"dun05_27_00.bmap", 0, "labyrinth_27"},
                                         FloorShot{"dun05_58_00.bmap", 0, "labyrinth_58"},
                                         FloorShot{"dun05_49_00.bmap", 0, "labyrinth_boss_room"}),
                         [](const testing::TestParamInfo<FloorShot>& info) { return std::string(info.param.golden); });

// Squares of 8 x 8 pixels that the first picture shows brighter than the
// second nearly all over: what the first shows that the second does not, as
// a whole (the floor's far bricks shimmer in thin lines from frame to frame).
size_t SquaresLitIn(const vorn_test::Picture& lit, const vorn_test::Picture& unlit) {
  constexpr UINT Side = 8;
  const auto sum = [](D3DCOLOR p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
  size_t squares = 0;
  for (UINT y0 = 0; y0 + Side <= lit.height; y0 += Side) {
    for (UINT x0 = 0; x0 + Side <= lit.width; x0 += Side) {
      size_t brighter = 0;
      for (UINT y = y0; y < y0 + Side; ++y) {
        for (UINT x = x0; x < x0 + Side; ++x) {
          const size_t k = static_cast<size_t>(y) * lit.width + x;
          brighter += sum(lit.pixels[k]) > sum(unlit.pixels[k]) + 60 ? 1 : 0;
        }
      }
      squares += brighter * 4 >= Side * Side * 3 ? 1 : 0;
    }
  }
  return squares;
}

constexpr uint32_t CameraLeft = 0x200;

class LabyrinthWayOn : public testing::TestWithParam<FloorShot> {};

TEST_P(LabyrinthWayOn, ItsLitArchShowsDownTheLastWayToIt) {
  const FloorShot& shot = GetParam();
  const labyrinth_ways::Floor floor = labyrinth_ways::FloorOf(shot.map);
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(Arrive(game, shot)) << game.Log();
  labyrinth_ways::ClearOfMonsters();
  game.Step(30);
  vorn_test::Route route(game, 88);
  const TEventObject* wayOn = labyrinth_ways::WayOn();
  ASSERT_NE(wayOn, nullptr);
  const auto [goalX, goalZ] = route.ObjectAt(wayOn->GetNumber());
  float x = 0, z = 0;
  ASSERT_TRUE(route.HeroAt(x, z));
  const labyrinth_ways::Steps way = labyrinth_ways::WayBetween(floor, floor.CellOf(x, z), floor.CellOf(goalX, goalZ));
  ASSERT_FALSE(way.empty());
  // Up to the last turn short of the exit's square, then looking on toward
  // the way on.
  constexpr float OutOfReach = 6.0f;
  size_t last = 0;
  for (size_t k = 0; k + 1 < way.size(); ++k) {
    if (way[k].turns && std::hypot(way[k].x - goalX, way[k].z - goalZ) > OutOfReach) last = k + 1;
  }
  for (size_t k = 0; k < last; ++k) {
    ASSERT_NO_THROW(route.WalkTo(way[k].x, way[k].z, 0.6f)) << game.Log();
    ASSERT_EQ(vorn_test::Route::MapNow(), shot.map) << "walking to " << way[k].x << ", " << way[k].z;
  }
  route.Face(goalX, goalZ);
  ASSERT_NE(game.FrontLoop<TBattleLoop>(), nullptr) << game.Log();
  // The view turned until it looks from behind him toward the way on.
  const TCamera& camera = *game.FrontLoop<TBattleLoop>()->GetFieldCamera();
  const auto looksOn = [&] {
    D3DXVECTOR3 eye;
    camera.GetEyePosition(&eye);
    float hx = 0, hz = 0;
    route.HeroAt(hx, hz);
    const float lx = hx - eye.x, lz = hz - eye.z, gx = goalX - hx, gz = goalZ - hz;
    return lx * gx + lz * gz > 0.99f * std::hypot(lx, lz) * std::hypot(gx, gz);
  };
  route.Until("the view down the way on", looksOn, 900, CameraLeft);
  route.Wait(20);
  const vorn_test::Picture picture = game.ReadBackPicture();
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/" + shot.golden + ".ppm",
                                 std::string("field_") + shot.golden + ".ppm", Tolerance);
  // The same view without the way on's light: the light shows down the way.
  GetEventManager()->GetEventObject(wayOn->GetNumber())->Hide();
  game.Step(1);
  EXPECT_GE(SquaresLitIn(picture, game.ReadBackPicture()), 20u) << "the arch's light";
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Floors, LabyrinthWayOn,
                         testing::Values(FloorShot{"dun05_00_00.bmap", 0, "labyrinth_way_on_00"},
                                         FloorShot{"dun05_27_00.bmap", 1, "labyrinth_way_on_27"},
                                         FloorShot{"dun05_58_00.bmap", 2, "labyrinth_way_on_58"}),
                         [](const testing::TestParamInfo<FloorShot>& info) { return std::string(info.param.golden); });

}  // namespace
