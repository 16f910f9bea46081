// The two dreams as a player sees them on the OpenGL device: the rest taken
// at the lodging's bed at each dream's point of the story, then every page
// of the dream's talk confirmed with the pad. Each page over the lit field
// shows the room through the dream's picture, not a picture in its place;
// the middle page is compared with the stored one, and with the same frame
// drawn without the picture: the room and the dream's people stand in it
// as they would without it, the haze only darkening the rim.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Camera/CurrentCamera.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "field_loops/field_steps.h"
#include "lodging_rest.h"
#include "support/golden_picture.h"
#include "support/picture_sight.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_test::Picture;
using namespace field_steps;

using lodging_rest::Lodging;
const vorn_test::PictureTolerance Tolerance{24, 3.0};

// The middle of the picture, above the message window.
constexpr UINT MiddleX0 = 160, MiddleX1 = 480, MiddleY0 = 100, MiddleY1 = 320;

int Brightness(D3DCOLOR c) { return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)); }

// The share of the middle's rows that hold more than one shade: a picture
// laid over the scene in its place (a gradient, a flat colour) has none.
double VariedRows(const Picture& picture) {
  int varied = 0;
  for (UINT y = MiddleY0; y < MiddleY1; ++y) {
    int low = 765, high = 0;
    for (UINT x = MiddleX0; x < MiddleX1; ++x) {
      const int b = Brightness(picture.pixels[y * picture.width + x]);
      low = std::min(low, b);
      high = std::max(high, b);
    }
    varied += high - low > 24 ? 1 : 0;
  }
  return static_cast<double>(varied) / (MiddleY1 - MiddleY0);
}

// The share of the region's pixels that the two pictures draw alike.
double Alike(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  size_t same = 0, all = 0;
  for (int y = std::max(y0, 0); y < std::min<int>(y1, static_cast<int>(a.height)); ++y) {
    for (int x = std::max(x0, 0); x < std::min<int>(x1, static_cast<int>(a.width)); ++x) {
      const size_t i = static_cast<size_t>(y) * a.width + x;
      same += vorn_test::PixelsDiffer(a.pixels[i], b.pixels[i], 24) ? 0 : 1;
      ++all;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(all);
}

// The mean brightness of the picture's outer band (a tenth of each side).
double RimBrightness(const Picture& picture) {
  double sum = 0;
  size_t n = 0;
  for (UINT y = 0; y < picture.height; ++y) {
    for (UINT x = 0; x < picture.width; ++x) {
      const bool rim = x < picture.width / 10 || x >= picture.width * 9 / 10 || y < picture.height / 10;
      if (!rim) continue;
      sum += Brightness(picture.pixels[y * picture.width + x]);
      ++n;
    }
  }
  return sum / static_cast<double>(n);
}

struct Dream {
  const char* map;
  std::vector<std::pair<uint32_t, uint16_t>> flags;  // the story's point the inn reads
  int middlePage;                                     // pages confirmed before the middle one
  std::vector<uint32_t> people;                       // the dream's event objects
  int inShot;                                         // how many of them the middle page's shot holds
  const char* golden;
};

// The middle page against the stored picture, and against the same frame
// drawn once more without the dream's picture (the page waits and everybody
// holds still); the picture is laid again afterwards.
void LookAtTheMiddlePage(HeadlessGame& game, const Dream& dream) {
  ASSERT_FALSE(GetInterfaceManager()->GetWindowList("dream")->empty()) << "the dream's picture is laid";
  const Picture veiled = game.ReadBackPicture();
  vorn_test::ExpectMatchesGolden(veiled, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/" + dream.golden + ".ppm",
                                 std::string("field_") + dream.golden + ".ppm", Tolerance);
  const D3DXMATRIX view = GetCurrentCamera()->GetViewCamera()->GetViewProjectionMatrix();
  TWindowList& laid = *GetInterfaceManager()->GetWindowList("dream");
  const TWindowList picture = laid;
  laid.clear();
  game.Step(1);
  const Picture bare = game.ReadBackPicture();
  laid = picture;
  vorn_test::KeepPicture(bare, std::string("field_") + dream.golden + "_bare.ppm");
  EXPECT_GT(Alike(veiled, bare, MiddleX0, MiddleY0, MiddleX1, MiddleY1), 0.9) << "the middle as without the picture";
  EXPECT_LT(RimBrightness(veiled), RimBrightness(bare)) << "the haze darkens the rim";

  int seen = 0;
  for (uint32_t object : dream.people) {
    TEventObject& person = *GetEventManager()->GetEventObject(object);
    if (!person.IsVisible()) continue;
    const D3DXVECTOR3 feet = person.GetFrame()->GetPosition();
    const vorn_test::PictureSight chest = vorn_test::SightOf(view, feet + D3DXVECTOR3(0, 1.2f, 0));
    if (!chest.InThePicture() || chest.y > 330) continue;
    ++seen;
    const int x = static_cast<int>(chest.x), y = static_cast<int>(chest.y);
    EXPECT_GT(Alike(veiled, bare, x - 8, y - 8, x + 8, y + 8), 0.8)
        << "object " << object << " at (" << x << ", " << y << ") as without the picture";
  }
  EXPECT_GE(seen, dream.inShot) << "the dream's people in the shot";
}

class DreamPictures : public testing::TestWithParam<Dream> {};

TEST_P(DreamPictures, EveryPageShowsTheRoomAndTheMiddleOneItsPeopleAsWithoutThePicture) {
  const Dream& dream = GetParam();
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  const std::string rest = lodging_rest::RestIntoTheDream(game, dream.flags, dream.map);
  ASSERT_EQ(rest, "") << game.Log();

  // Page by page to the dream's end: each page over the lit field is looked
  // at, then confirmed; the middle one is looked at closely.
  int looked = 0;
  bool middleSeen = false;
  const int pages = facility_road::Play(game, 8000, [&] { return MapNow() == dream.map; }, [&](int page) {
    if (GetInterfaceManager()->fadeLevel != 0.0f) return true;
    EXPECT_GT(VariedRows(game.ReadBackPicture()), 0.5) << "page " << page << ": the room through the picture";
    ++looked;
    if (page == dream.middlePage && !middleSeen) {
      LookAtTheMiddlePage(game, dream);
      middleSeen = true;
    }
    return true;
  });
  EXPECT_TRUE(StepUntil(game, [] { return MapNow() == Lodging; }, 600)) << "woken in the lodging, not " << MapNow();
  EXPECT_TRUE(middleSeen);
  EXPECT_GE(looked, pages - 3) << "pages over the lit field";
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothDreams, DreamPictures,
    testing::Values(Dream{"dream_00.bmap", {{1, 1}}, 10, {50001, 50002}, 2, "dream_first"},
                    Dream{"dream_01.bmap", {{1, 2}, {5, 1}}, 12, {50001, 50002, 50003}, 1, "dream_second"}),
    [](const testing::TestParamInfo<Dream>& info) { return std::string(info.param.golden); });

}  // namespace
