// The monster book drawn on the OpenGL device with the golem chosen: the
// model stands whole in the room the screen leaves it, its head below the
// screen's top and its arms clear of the list's window and its right arrow
// (the background there stays black). The picture is kept as an artefact.
#include <gtest/gtest.h>

#include <string>

#include "EnemyBookManager/TEnemyBookManager.h"
#include "Loop/TTownLoop.h"
#include "Screen/TEnemyBookLoop.h"
#include "field_loops/field_steps.h"
#include "menu_road.h"
#include "support/game/headless_game.h"
#include "support/golden_picture.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Right = 0x8;
constexpr uint32_t GolemBookNumber = 120;

void Press(HeadlessGame& game, uint32_t buttons, int after) {
  game.ScriptButtons({buttons, 0});
  game.Step(after + 2);
}

// How many pixels of the region are not the black the book clears to.
size_t Lit(const vorn_test::Picture& picture, UINT x0, UINT y0, UINT x1, UINT y1) {
  size_t lit = 0;
  for (UINT y = y0; y < y1; ++y) {
    for (UINT x = x0; x < x1; ++x) lit += vorn_test::PixelsDiffer(picture.pixels[y * picture.width + x], 0, 24) ? 1 : 0;
  }
  return lit;
}

TEST(BookPicture, TheGolemStandsWholeBesideTheList) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, "hus00f_07_00.bmap"), nullptr) << game.Log();
  GetEnemyBookManager()->GetEntry(GolemBookNumber)->AddDefeat();
  ASSERT_TRUE(presentation_test::AtTheMonsterBook(game));
  // The golem's category.
  Press(game, Right, 40);
  ASSERT_EQ(game.FrontLoop<TEnemyBookLoop>()->GetSelectedMonster(), 2u);
  const vorn_test::Picture picture = game.ReadBackPicture();
  ASSERT_EQ(picture.width, 640u);
  vorn_test::KeepPicture(picture, "book_golem.ppm");
  EXPECT_GT(Lit(picture, 320, 40, 640, 330), 20000u) << "the golem is drawn";
  EXPECT_EQ(Lit(picture, 312, 0, 640, 2), 0u) << "the golem's head reaches the screen's top";
  EXPECT_EQ(Lit(picture, 290, 130, 295, 318), 0u) << "the golem reaches over the list's edge";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
