// The sample's rooms as a player sees them on the OpenGL device, a moment
// after he comes in: the tavern, the magic guild, the forge and the dark
// tavern of the chapter's last scene. Each is its own room (its walls fill
// the view where the town's sky and grass stood; the map's background shows
// almost nowhere), compared with its stored picture within a tolerance; in
// the dark tavern the scholar's green robe and the informant's wine-red coat
// tell the two apart beside the hero's blue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "field_loops/field_steps.h"
#include "support/golden_picture.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

constexpr uint32_t ConfirmButton = 0x10;

// The scholar's green robe and the informant's wine-red coat as the room's
// light shades them: how many pixels of the picture show each.
struct RobeAndCoat {
  size_t green = 0, red = 0;
};
RobeAndCoat CountRobeAndCoat(const vorn_test::Picture& picture) {
  RobeAndCoat seen;
  for (D3DCOLOR p : picture.pixels) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    seen.green += g > r + 20 && g > b + 10 ? 1 : 0;
    seen.red += r > g + 30 && r < 160 && std::abs(g - b) < 12 ? 1 : 0;
  }
  return seen;
}

// Drawn 3D differs a little between Mesa versions at edges; the shapes must stay.
const vorn_test::PictureTolerance Tolerance{24, 3.0};
constexpr uint32_t FinaleSeen = 107;

// How many pixels of the picture are near the colour (each channel within `near`).
size_t PixelsNear(const vorn_test::Picture& picture, D3DCOLOR colour, int near) {
  size_t count = 0;
  for (D3DCOLOR p : picture.pixels) count += vorn_test::PixelsDiffer(p, colour, near) ? 0 : 1;
  return count;
}

struct RoomShot {
  const char* map;
  uint32_t entry;
  D3DCOLOR background;  // the map's background colour
  const char* golden;
};

class RoomPictures : public testing::TestWithParam<RoomShot> {};

TEST_P(RoomPictures, TheRoomsWallsCloseTheViewWhereTheHeroComesIn) {
  const RoomShot& shot = GetParam();
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game)) << game.Log();
  GetEventManager()->SetGlobalFlag(FinaleSeen, 1);
  Request(game, SceneTown, shot.map, shot.entry);
  ASSERT_TRUE(StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; }, 30)) << game.Log();
  game.Step(40);
  const vorn_test::Picture picture = game.ReadBackPicture();
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/" + shot.golden + ".ppm",
                                 std::string("field_") + shot.golden + ".ppm", Tolerance);
  EXPECT_LT(PixelsNear(picture, shot.background, 6), picture.pixels.size() / 20) << "the background shows";
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Interiors, RoomPictures,
                         testing::Values(RoomShot{"hus00f_01_00.bmap", 9, 0x403020, "room_tavern"},
                                         RoomShot{"hus00f_08_00.bmap", 1, 0x302848, "room_guild"},
                                         RoomShot{"hus00f_05_00.bmap", 1, 0x383028, "room_forge"},
                                         RoomShot{"id_07.bmap", 0, 0x302830, "room_dark_tavern"}),
                         [](const testing::TestParamInfo<RoomShot>& info) { return std::string(info.param.golden); });

TEST(RoomPictures, TheScholarAndTheInformantAreToldApartAtTheirTable) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game)) << game.Log();
  GetEventManager()->SetGlobalFlag(FinaleSeen, 1);
  Request(game, SceneTown, "id_07.bmap", 0);
  ASSERT_TRUE(StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; }, 30)) << game.Log();
  game.Step(40);
  const vorn_test::Picture picture = game.ReadBackPicture();
  vorn_test::KeepPicture(picture, "field_room_dark_tavern_table.ppm");
  const auto [green, red] = CountRobeAndCoat(picture);
  EXPECT_GT(green, 400u) << "the scholar's robe";
  EXPECT_GT(red, 400u) << "the informant's coat";
  EXPECT_EQ(game.Close(), 0);
}

// In the chapter's last scene each speaks as a bust of his own figure: the
// informant's opening page shows his red coat large beside the window, the
// scholar's first page his green robe.
TEST(RoomPictures, TheScholarAndTheInformantSpeakAsBustsOfTheirOwnFigures) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game)) << game.Log();
  Request(game, SceneTown, "id_07.bmap", 0);
  const std::string speakers[] = {"【百里眼】のエルオ", "【雑識者】ルシーノ"};
  RobeAndCoat seen[2];
  bool pressed = false;
  for (int k = 0; k < 2; ++k) {
    bool reached = false;
    for (int frame = 0; frame < 4000 && !reached; ++frame) {
      const TMessageWindow& window = *GetMessageWindow();
      reached = window.pageMarkShown && window.speakerName == speakers[k] && GetInterfaceManager()->fadeLevel == 0.0f;
      if (reached) break;
      const bool press = !pressed && window.pageMarkShown;
      game.HoldButtons(press ? ConfirmButton : 0);
      pressed = press;
      game.Step(1);
    }
    ASSERT_TRUE(reached) << "a page of " << k << "\n" << game.Log();
    game.HoldButtons(0);
    game.Step(10);
    const vorn_test::Picture picture = game.ReadBackPicture();
    vorn_test::KeepPicture(picture, std::string("field_room_dark_tavern_bust") + std::to_string(k) + ".ppm");
    seen[k] = CountRobeAndCoat(picture);
  }
  EXPECT_GT(seen[0].red, 3000u) << "the informant's bust";
  EXPECT_GT(seen[1].green, 3000u) << "the scholar's bust";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
