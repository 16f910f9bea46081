// The field as a player sees it, drawn on the OpenGL device: the town at the
// new game's start (the hero, the square, the road, the well and the town's
// facilities) and the first well floor with a slime fighting the hero (its
// walls, the swing's trail and the spark where it lands). Each picture is
// compared with the stored one within a tolerance and kept as an artefact;
// VORN_UPDATE_GOLDEN=1 stores new ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "field_loops/field_steps.h"
#include "support/golden_picture.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

constexpr uint32_t ConfirmButton = 0x10;

vorn_test::Picture Screen(const HeadlessGame& game) {
  vorn_test::Picture picture;
  picture.pixels = game.ReadBackBuffer(&picture.width, &picture.height);
  return picture;
}

// How many pixels of the picture are near the colour (each channel within 40).
size_t PixelsNear(const vorn_test::Picture& picture, D3DCOLOR colour) {
  size_t count = 0;
  for (D3DCOLOR p : picture.pixels) {
    bool near = true;
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>((p >> shift) & 0xFF), b = static_cast<int>((colour >> shift) & 0xFF);
      near = near && std::abs(a - b) <= 40;
    }
    count += near ? 1 : 0;
  }
  return count;
}

// Drawn 3D differs a little between Mesa versions at edges; the shapes must stay.
const vorn_test::PictureTolerance Tolerance{24, 3.0};

TEST(FieldPictures, TheTownAtTheStartShowsTheHeroTheSquareAndTheRoad) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_NE(NewGameIn<TTownLoop>(game, 1, TownMap), nullptr) << game.Log();
  game.Step(40);
  const vorn_test::Picture picture = Screen(game);
  ASSERT_EQ(picture.width, 640u);
  ASSERT_EQ(picture.height, 480u);
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/town_start.ppm",
                                 "field_town_start.ppm", Tolerance);
  // The hero's clothes (blue) stand in the middle of the picture.
  size_t clothes = 0;
  for (UINT y = 200; y < 420; ++y) {
    for (UINT x = 260; x < 380; ++x) {
      const D3DCOLOR p = picture.pixels[y * picture.width + x];
      clothes += (p & 0xFF) > ((p >> 16) & 0xFF) + 40 ? 1 : 0;
    }
  }
  EXPECT_GT(clothes, 1500u);
  EXPECT_EQ(game.Close(), 0);
}

TEST(FieldPictures, TheWellFloorShowsItsWallsAndASlimeStruckByTheSword) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_NE(NewGameIn<TBattleLoop>(game, 0, DungeonMap), nullptr) << game.Log();
  TFieldObjectManager* objects = GetFieldManager()->GetObjectManager();
  // The hero starts at (2, 0, -2) facing -z: the slime stands just ahead.
  const D3DXVECTOR3 ahead(2.0f, 0.0f, -3.6f);
  objects->SpawnEnemyInArea(1, 1, ahead, ahead, D3DXVECTOR3(0, 0, 1), nullptr);
  game.Step(20);
  game.ScriptButtons({ConfirmButton});
  game.Step(9);
  const vorn_test::Picture picture = Screen(game);
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/dungeon_fight.ppm",
                                 "field_dungeon_fight.ppm", Tolerance);
  // The slime's green and the walls' pale stone are there to see.
  EXPECT_GT(PixelsNear(picture, 0x40A040), 1000u);
  EXPECT_GT(PixelsNear(picture, 0x8C8C98), 3000u);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
