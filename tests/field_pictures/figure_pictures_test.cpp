// People as a player sees them on the OpenGL device: the girl ニスティ and
// the young man アレン, as her first page opens in each of the two scenes on
// the street where she runs off (unnamed, then named), each with a face of
// their own above their clothes (her rose dress, his green coat), in the
// field and as busts beside the window; compared with the stored pictures
// within a tolerance.
#include <gtest/gtest.h>

#include <string>

#include "Camera/CurrentCamera.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "field_loops/field_steps.h"
#include "support/golden_picture.h"
#include "support/picture_sight.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

constexpr uint32_t ConfirmButton = 0x10;
const vorn_test::PictureTolerance Tolerance{24, 3.0};

// A colour's hue and saturation without its brightness, which the light and
// the fog change: each channel's share of the sum.
struct Chroma {
  float r, g, b;
};
Chroma ChromaOf(D3DCOLOR c) {
  const float r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF, sum = r + g + b + 1;
  return {r / sum, g / sum, b / sum};
}
float Apart(const Chroma& a, const Chroma& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The mean colour of the 3 x 3 pixels round the picture point.
D3DCOLOR MeanAround(const vorn_test::Picture& picture, const vorn_test::PictureSight& at) {
  const float sx = picture.width / vorn_test::PictureWidth, sy = picture.height / vorn_test::PictureHeight;
  const int cx = static_cast<int>(at.x * sx), cy = static_cast<int>(at.y * sy);
  uint32_t r = 0, g = 0, b = 0;
  for (int y = cy - 1; y <= cy + 1; ++y) {
    for (int x = cx - 1; x <= cx + 1; ++x) {
      const D3DCOLOR p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      r += (p >> 16) & 0xFF;
      g += (p >> 8) & 0xFF;
      b += p & 0xFF;
    }
  }
  return D3DCOLOR_XRGB(r / 9, g / 9, b / 9);
}

struct Person {
  uint32_t object;
  float scale;  // the record's model scale
  D3DCOLOR clothes, skin;  // the person's colour set
  const char* who;
};

struct CoupleShot {
  const char* map;
  const char* speaker;  // the plate of the girl's first page
  const char* golden;
};

class FigurePictures : public testing::TestWithParam<CoupleShot> {};

TEST_P(FigurePictures, TheGirlAndTheYoungManSpeakWithFacesOfTheirOwnAboveTheirClothes) {
  const CoupleShot& shot = GetParam();
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game)) << game.Log();
  Request(game, SceneTown, shot.map, 0);
  bool reached = false;
  for (int frame = 0; frame < 2000 && !reached; ++frame) {
    const TMessageWindow& window = *GetMessageWindow();
    reached = window.pageMarkShown && window.speakerName == shot.speaker && GetInterfaceManager()->fadeLevel == 0.0f;
    if (!reached) game.Step(1);
  }
  ASSERT_TRUE(reached) << game.Log();
  const vorn_test::Picture picture = game.ReadBackPicture();
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/" + shot.golden + ".ppm",
                                 std::string("field_") + shot.golden + ".ppm", Tolerance);
  const D3DXMATRIX& view = GetCurrentCamera()->GetViewCamera()->GetViewProjectionMatrix();
  const Person people[] = {{50001, 0.9f, 0xF080A0, 0xF4D0B0, "the girl"}, {50002, 1.0f, 0x30A070, 0xE0B088, "the young man"}};
  for (const Person& person : people) {
    const D3DXVECTOR3 feet = GetEventManager()->GetEventObject(person.object)->GetFrame()->GetPosition();
    const vorn_test::PictureSight face = vorn_test::SightOf(view, feet + D3DXVECTOR3(0, 1.55f * person.scale, 0));
    const vorn_test::PictureSight chest = vorn_test::SightOf(view, feet + D3DXVECTOR3(0, 1.25f * person.scale, 0));
    ASSERT_TRUE(face.InThePicture() && chest.InThePicture()) << person.who;
    const Chroma seenFace = ChromaOf(MeanAround(picture, face)), seenChest = ChromaOf(MeanAround(picture, chest));
    const Chroma skin = ChromaOf(person.skin), clothes = ChromaOf(person.clothes);
    EXPECT_LT(Apart(seenFace, skin), Apart(seenFace, clothes)) << person.who << "'s face in her or his clothes' colour";
    EXPECT_LT(Apart(seenChest, clothes), Apart(seenChest, skin)) << person.who << "'s clothes";
  }
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(RunawayScenes, FigurePictures,
                         testing::Values(CoupleShot{"id_60.bmap", "？？？", "couple_unnamed"},
                                         CoupleShot{"id_61.bmap", "ニスティ", "couple_named"}),
                         [](const testing::TestParamInfo<CoupleShot>& info) { return std::string(info.param.golden); });

}  // namespace
