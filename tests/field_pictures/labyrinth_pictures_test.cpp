// The labyrinth's floors as a player sees them on the OpenGL device a moment
// after he arrives: each layout and the boss room, stone walls standing round
// the ways (the town's grass, sky and houses nowhere), compared with their
// stored pictures within a tolerance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Loop/TBattleLoop.h"
#include "field_loops/field_steps.h"
#include "support/golden_picture.h"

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

class LabyrinthPictures : public testing::TestWithParam<FloorShot> {};

TEST_P(LabyrinthPictures, StoneWallsStandRoundTheWaysWhereTheHeroArrives) {
  const FloorShot& shot = GetParam();
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game)) << game.Log();
  WearWeaponAndRing();
  Request(game, SceneDungeon, shot.map, shot.entry);
  ASSERT_TRUE(StepUntil(game, [&] { return game.FrontLoop<TBattleLoop>() != nullptr; }, 30)) << game.Log();
  game.Step(40);
  const vorn_test::Picture picture = game.ReadBackPicture();
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/" + shot.golden + ".ppm",
                                 std::string("field_") + shot.golden + ".ppm", Tolerance);
  EXPECT_LT(TownPixels(picture), picture.pixels.size() / 25) << "the town shows";
  EXPECT_GT(StonePixels(picture), picture.pixels.size() / 10) << "the walls and the floor's stone";
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Floors, LabyrinthPictures,
                         testing::Values(FloorShot{"dun05_00_00.bmap", 0, "labyrinth_a"},
                                         FloorShot{"dun05_01_00.bmap", 0, "labyrinth_b"},
                                         FloorShot{"dun05_02_00.bmap", 0, "labyrinth_c"},
                                         FloorShot{"dun05_49_00.bmap", 0, "labyrinth_boss_room"}),
                         [](const testing::TestParamInfo<FloorShot>& info) { return std::string(info.param.golden); });

}  // namespace
