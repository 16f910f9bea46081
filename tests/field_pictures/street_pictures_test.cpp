// The girl's two scenes on the OpenGL device play on a street of the town:
// in every frame from the end of the fade-in to the scene's end (looked at
// every second, through the camera's glide, the talk and her run), houses
// stand above the horizon where a bare plane would show nothing but the sky
// and the fog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Camera/CurrentCamera.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldRecord.h"
#include "Interface/TInterfaceManager.h"
#include "field_loops/field_steps.h"
#include "support/golden_picture.h"
#include "support/picture_sight.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

constexpr uint32_t ConfirmButton = 0x10;
constexpr int OneSecond = 40, MostFrames = 4000;
// The maps' sky and fog (their manifest lines' background= and fog=).
constexpr D3DCOLOR Sky = 0x406080, Fog = 0x8090a0;
// The band looked at: from this many rows above the horizon to this many
// below, where the ground lies so far off that the fog has covered it. The
// houses along the street stand in it; over a bare plane it holds the sky
// and the fog alone.
constexpr int Above = 40, Below = 24;
// At least this share of the band is something drawn.
constexpr float LeastBuilt = 0.12f;

int Channel(D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Whether the colour lies on the way from the sky's colour to the fog's,
// within a rasteriser's noise: what an empty view shows above the horizon.
bool SkyOrFog(D3DCOLOR c) {
  float best = 1e9f;
  for (int step = 0; step <= 16; ++step) {
    const float t = step / 16.0f;
    float apart = 0;
    for (int shift : {16, 8, 0}) {
      const float want = Channel(Sky, shift) + t * (Channel(Fog, shift) - Channel(Sky, shift));
      apart = std::max(apart, std::fabs(Channel(c, shift) - want));
    }
    best = std::min(best, apart);
  }
  return best < 20;
}

// The share of the band about the horizon (the eye's height far ahead) that
// is neither sky nor fog; 0 when the horizon lies outside the picture.
float BuiltAboveTheHorizon(const vorn_test::Picture& picture) {
  const vornSDK::DX8::CCamera& camera = *GetCurrentCamera()->GetViewCamera();
  const D3DXMATRIX& eye = camera.GetCameraWorldMatrix();
  const float flat = std::hypot(eye._31, eye._33);
  const D3DXVECTOR3 far(eye._41 + eye._31 / flat * 500, eye._42, eye._43 + eye._33 / flat * 500);
  const vorn_test::PictureSight horizon = vorn_test::SightOf(camera.GetViewProjectionMatrix(), far);
  const float scale = picture.height / vorn_test::PictureHeight;
  const int row = static_cast<int>(horizon.y * scale);
  const int first = std::max(0, row - static_cast<int>(Above * scale));
  const int last = std::min<int>(static_cast<int>(picture.height), row + static_cast<int>(Below * scale));
  const int rows = last - first;
  if (rows <= 0) return 0;
  size_t built = 0;
  for (int y = first; y < last; ++y) {
    for (uint32_t x = 0; x < picture.width; ++x) built += SkyOrFog(picture.pixels[y * picture.width + x]) ? 0 : 1;
  }
  return static_cast<float>(built) / static_cast<float>(rows * picture.width);
}

class StreetPictures : public testing::TestWithParam<const char*> {};

TEST_P(StreetPictures, EveryFrameOfTheGirlsSceneShowsHousesAlongItsStreet) {
  const std::string map = GetParam();
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game)) << game.Log();
  Request(game, SceneTown, map, 0);
  game.Step(2);
  const auto onTheStreet = [&] {
    const auto* field = GetFieldManager()->GetCurrentField();
    return field != nullptr && field->mapFile == map;
  };
  ASSERT_TRUE(onTheStreet()) << game.Log();
  int looked = 0, frame = 0;
  for (; frame < MostFrames && onTheStreet(); ++frame) {
    // From the fade-in's end to the fade-out's start.
    const bool clear = GetInterfaceManager()->fadeLevel == 0.0f;
    if (clear && frame % OneSecond == 0 && GetEventManager()->IsEventRunning()) {
      const vorn_test::Picture picture = game.ReadBackPicture();
      const float built = BuiltAboveTheHorizon(picture);
      vorn_test::KeepPicture(picture, "street_" + map.substr(0, 5) + "_" + std::to_string(frame) + ".ppm");
      EXPECT_GE(built, LeastBuilt) << map << ", frame " << frame << ": " << built << " of the band about the horizon built";
      ++looked;
    }
    game.HoldButtons(GetMessageWindow()->pageMarkShown && frame % 2 == 0 ? ConfirmButton : 0);
    game.Step(1);
  }
  game.HoldButtons(0);
  EXPECT_LT(frame, MostFrames) << "the scene ends";
  EXPECT_GE(looked, 5) << "frames looked at";
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(RunawayScenes, StreetPictures, testing::Values("id_60.bmap", "id_61.bmap"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 5);
                         });

}  // namespace
