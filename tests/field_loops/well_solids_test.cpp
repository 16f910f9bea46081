// The things standing on the well's floors stop the hero at their faces: he
// walks at each from three sides, and in no frame does his body reach into
// what the picture draws of it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Loop/TBattleLoop.h"
#include "drawn_solids.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using drawn_solids::PlacedSolid;
using vorn_test::HeadlessGame;

// Where the walk starts, from the thing's centre, and how long it pushes on.
constexpr float StartOff = 2.0f;
constexpr int WalkFrames = 60;
// How far into the drawn thing the hero's body (radius 0.5) may be taken:
// its centre keeps this much more than the body's radius from every face.
constexpr float BodyReach = 0.4f;
constexpr float Chest = 0.5f;  // the height at which his body is measured

struct Case {
  const char* map;
  uint32_t entry;
  const char* what;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.map << " entry " << c.entry; }

class WellSolids : public ::testing::TestWithParam<Case> {};

TEST_P(WellSolids, TheHeroWalkingIntoItStopsAtItsFace) {
  const Case& c = GetParam();
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  HeadlessGame game;
  TBattleLoop* loop = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, c.map);
  ASSERT_NE(loop, nullptr) << game.Log();
  game.Step(10);
  TCharacter& hero = *loop->GetHeroCharacter();
  const auto object = GetEventManager()->GetEventObjects().find(c.entry);
  ASSERT_NE(object, GetEventManager()->GetEventObjects().end()) << c.what;
  const D3DXVECTOR3 at = object->second->GetFrame()->GetPosition();
  std::vector<PlacedSolid> drawn;
  for (const PlacedSolid& solid : drawn_solids::DrawnSolids(sources, c.map)) {
    D3DXVECTOR3 centre(solid.solid.at[0], solid.solid.at[1], solid.solid.at[2]), placed;
    D3DXVec3TransformCoord(&placed, &centre, &solid.world);
    if (std::hypot(placed.x - at.x, placed.z - at.z) < 1.5f) drawn.push_back(solid);
  }
  ASSERT_FALSE(drawn.empty()) << c.what << " is drawn";

  int walked = 0;
  std::vector<std::string> into;
  for (const auto& [dx, dz] : {std::pair{1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}) {
    const D3DXVECTOR3 start(at.x + dx * StartOff, 0, at.z + dz * StartOff);
    hero.SetPosition(start);
    game.HoldButtons(0);
    game.Step(20);
    for (int frame = 0; frame < WalkFrames; ++frame) {
      game.HoldButtons(field_steps::PadToward(*loop->GetFieldCamera(), hero.GetPosition(), at.x, at.z));
      game.Step();
      const D3DXVECTOR3 body(hero.GetPosition().x, Chest, hero.GetPosition().z);
      for (const PlacedSolid& solid : drawn) {
        if (!drawn_solids::Inside(solid, body, BodyReach)) continue;
        std::ostringstream seen;
        seen << "from (" << start.x << ", " << start.z << ") frame " << frame << ": the hero at (" << body.x << ", "
             << body.z << ")";
        into.push_back(seen.str());
        break;
      }
    }
    game.HoldButtons(0);
    if (std::hypot(hero.GetPosition().x - start.x, hero.GetPosition().z - start.z) > 0.5f) ++walked;
  }
  EXPECT_EQ(walked, 3) << "he walked up to " << c.what << " from every side";
  EXPECT_TRUE(into.empty()) << c.what << ": " << into.size() << " frames with the hero's body in it, the first "
                            << into.front();
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothFloors, WellSolids,
                         ::testing::Values(Case{"dun01_02_00.bmap", 308, "the training stone"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           const std::string name = info.param.map;
                           return name.substr(0, name.find('.')) + "_" + std::to_string(info.param.entry);
                         });

}  // namespace
