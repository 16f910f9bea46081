// The faces of three talking moments as a player sees them on the OpenGL
// device: シージャ's line in the first dream's pendant shot, her line in the
// second dream's opening shot, ラーショ's first line in the band leader's
// plea. Each dream is reached by the rest at the lodging's bed at its point of
// the story, the plea by entering its map as the fight's end enters it; then
// the pages are confirmed with the pad up to the moment's. There the picture
// is compared with the stored one and drawn twice more in the same frame's
// place (the page waits and everybody holds still): once with the speaker
// alone and the message window away, once without the speaker as well.
// Where the speaker's face falls, the picture as the player sees it is as
// with the speaker alone (no other figure, no name plate, no window over the
// face), and the speaker alone differs there from nobody (the face is drawn
// there, inside the picture). The plea's hero, spoken to, is looked at so
// too: his head drawn inside the picture with nothing over it.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventActor.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "field_loops/field_steps.h"
#include "lodging_rest.h"
#include "story_scenes/scene_faces.h"
#include "support/golden_picture.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_test::Picture;
using namespace field_steps;

const vorn_test::PictureTolerance Tolerance{24, 3.0};
// A pixel counts as alike when no channel is further off than this.
constexpr int Near = 24;

struct Moment {
  const char* name;
  const char* map;
  bool byTheInn;                                      // else entered as the story enters it
  std::vector<std::pair<uint32_t, uint16_t>> flags;  // the story's point
  int page;                                           // page marks confirmed before the moment's
  std::vector<uint32_t> heads;                        // the speaker, and whoever else the shot must show
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

// The share of the disc's pixels that the two pictures draw alike.
double AlikeIn(const Picture& a, const Picture& b, float cx, float cy, float radius) {
  size_t same = 0, all = 0;
  for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y) {
    for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
      if (x < 0 || y < 0 || x >= static_cast<int>(a.width) || y >= static_cast<int>(a.height)) continue;
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
      const size_t i = static_cast<size_t>(y) * a.width + static_cast<size_t>(x);
      same += vorn_test::PixelsDiffer(a.pixels[i], b.pixels[i], Near) ? 0 : 1;
      ++all;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(all);
}

// The figures taken out of the scene (the actors off their parent, the
// characters' models away) and the message window faded for one frame's
// drawing; everything put back as it was.
class Emptied {
 public:
  Emptied(HeadlessGame& game, uint32_t kept, bool keepSpeaker) {
    TEventManager& events = *GetEventManager();
    for (const auto& [number, object] : events.GetEventObjects()) {
      TCharacter* character = object->GetCharacter();
      if (character == nullptr || !character->GetModel().IsInScene()) continue;
      if (number == kept && keepSpeaker) continue;
      character->GetModel().RemoveFromScene();
      removed.push_back(character);
    }
    for (const auto& actor : events.GetActors()) actor->Detach();
    TMessageWindow& window = *GetMessageWindow();
    opacities = {window.windowOpacity, window.namePlateOpacity, window.textOpacity};
    mark = window.pageMarkShown;
    window.windowOpacity = window.namePlateOpacity = window.textOpacity = 0;
    window.pageMarkShown = false;
    game.Step(1);
    picture = game.ReadBackPicture();
  }
  ~Emptied() {
    for (TCharacter* character : removed) character->GetModel().ReturnToScene();
    TEventManager& events = *GetEventManager();
    for (const auto& actor : events.GetActors()) actor->AttachTo(events.GetScene());
    TMessageWindow& window = *GetMessageWindow();
    window.windowOpacity = opacities[0];
    window.namePlateOpacity = opacities[1];
    window.textOpacity = opacities[2];
    window.pageMarkShown = mark;
  }
  Emptied(const Emptied&) = delete;
  Emptied& operator=(const Emptied&) = delete;

  Picture picture;

 private:
  std::vector<TCharacter*> removed;
  std::vector<float> opacities;
  bool mark = false;
};

class SceneFacePictures : public testing::TestWithParam<Moment> {};

TEST_P(SceneFacePictures, TheSpeakersFaceIsDrawnClearOfOtherFiguresAndTheWindow) {
  const Moment& moment = GetParam();
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  if (moment.byTheInn) {
    const std::string rest = lodging_rest::RestIntoTheDream(game, moment.flags, moment.map);
    ASSERT_EQ(rest, "") << game.Log();
  } else {
    ASSERT_TRUE(NewGame(game)) << game.Log();
    Request(game, SceneTown, moment.map, 0);
    ASSERT_TRUE(StepUntil(game, [&] { return MapNow() == moment.map; }, 200)) << MapNow();
  }

  // The pages confirmed up to the moment's, each once its mark shows.
  const int pages = facility_road::Play(
      game, 8000, [&] { return MapNow() == moment.map; }, [&](int page) { return page != moment.page; });
  ASSERT_EQ(pages, moment.page) << "the pages before the moment's";
  ASSERT_TRUE(GetMessageWindow()->pageMarkShown);
  game.Step(1);

  const Picture seen = game.ReadBackPicture();
  vorn_test::ExpectMatchesGolden(seen, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/faces_" + moment.name + ".ppm",
                                 std::string("faces_") + moment.name + ".ppm", Tolerance);
  const std::vector<story_test::SceneFigure> figures = story_test::DrawnFigures();
  const story_test::ScenePicture picture = story_test::PictureNow();
  for (const uint32_t object : moment.heads) {
    SCOPED_TRACE("object " + std::to_string(object));
    const story_test::SceneFigure* person = nullptr;
    for (const story_test::SceneFigure& figure : figures) {
      if (!figure.actor && figure.object == object) person = &figure;
    }
    ASSERT_NE(person, nullptr) << "drawn";
    const vorn_test::PictureSight head = vorn_test::SightOf(picture.viewProjection, person->head);
    // The face's disc (a tenth of a unit at full size) on the picture.
    const float radius = 0.1f * person->scale * picture.pixelsAtUnitDepth / head.depth;
    ASSERT_TRUE(head.InThePicture()) << "the head at (" << head.x << ", " << head.y << ")";
    Picture alone, nobody;
    {
      const Emptied personAlone(game, object, true);
      alone = personAlone.picture;
    }
    {
      const Emptied empty(game, object, false);
      nobody = empty.picture;
    }
    const std::string stem = std::string("faces_") + moment.name + "_" + std::to_string(object);
    vorn_test::KeepPicture(alone, stem + "_alone.ppm");
    vorn_test::KeepPicture(nobody, stem + "_nobody.ppm");
    EXPECT_GT(AlikeIn(seen, alone, head.x, head.y, radius), 0.9)
        << "nothing over the head at (" << head.x << ", " << head.y << ") radius " << radius;
    EXPECT_LT(AlikeIn(alone, nobody, head.x, head.y, radius), 0.5) << "the head drawn where it falls";
  }
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    TalkingMoments, SceneFacePictures,
    testing::Values(Moment{"first_dream_pendant", "dream_00.bmap", true, {{1, 1}}, 16, {50002}},
                    Moment{"second_dream_opening", "dream_01.bmap", true, {{1, 2}, {5, 1}}, 3, {50002}},
                    // The leader speaks to the hero standing over him.
                    Moment{"plea", "id_05_02.bmap", false, {}, 0, {50001, 0}}),
    [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

}  // namespace
