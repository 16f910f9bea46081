// Both towns end in a wall: the hero walking straight at each edge of the
// town stops at it, and while he pushes on and the view turns round him
// neither he nor the camera's eye or view ever passes beyond it, where the
// floor would end in sky.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Event/TEventManager.h"
#include "Input/TButtonTracker.h"
#include "Loop/TTownLoop.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t CameraLeft = 0x200;
// The town's ground: x 0 to 64, z 0 to -64.
constexpr float Side = 64;
constexpr int WalkFrames = 700, TurnFrames = 125;

struct Edge {
  const char* name;
  D3DXVECTOR3 from, toward;  // a clear spot a few paces in, and the way out
};

const Edge Edges[] = {
    {"west", {4, 0, -30}, {-1, 0, 0}},
    {"east", {60, 0, -30}, {1, 0, 0}},
    {"north", {12, 0, -4}, {0, 0, 1}},
    {"south", {32, 0, -60}, {0, 0, -1}},
};

bool InsideTheTown(const D3DXVECTOR3& p) { return p.x > 0 && p.x < Side && p.z < 0 && p.z > -Side; }

class TownEdge : public ::testing::TestWithParam<const char*> {};

TEST_P(TownEdge, TheHeroAndTheCameraStayInsideTheWallRoundTheTown) {
  HeadlessGame game;
  TTownLoop* town = field_steps::NewGameIn<TTownLoop>(game, SceneTown, GetParam());
  ASSERT_NE(town, nullptr) << game.Log();
  game.Step(10);
  TCharacter& hero = *GetEventManager()->GetHero();
  const TCamera& camera = *town->GetFieldCamera();
  for (const Edge& edge : Edges) {
    hero.SetPosition(edge.from);
    hero.GetControl().SetDirection(edge.toward);
    game.Step(1);
    town->GetFieldCamera()->ResetBehind(town->TargetMatrix(), TTownLoop::BehindYaw(edge.toward));
    game.Step(20);
    game.HoldButtons(ButtonUp);
    game.Step(WalkFrames);
    const D3DXVECTOR3 walked = hero.GetPosition();
    EXPECT_GT((walked.x - edge.from.x) * edge.toward.x + (walked.z - edge.from.z) * edge.toward.z, 2.0f)
        << GetParam() << ": the hero walked up to the " << edge.name << " edge";
    game.HoldButtons(ButtonUp | CameraLeft);
    for (int frame = 0; frame < TurnFrames; ++frame) {
      game.Step();
      ASSERT_EQ(game.FrontLoop<TTownLoop>(), town) << edge.name << ": the walk stays in the town";
      D3DXVECTOR3 eye;
      camera.GetEyePosition(&eye);
      const D3DXVECTOR3 at = hero.GetPosition(), view = camera.GetViewNode()->GetPosition();
      ASSERT_TRUE(InsideTheTown(at) && InsideTheTown(eye) && InsideTheTown(view))
          << GetParam() << ", the " << edge.name << " edge: the hero at (" << at.x << ", " << at.z << "), the eye at ("
          << eye.x << ", " << eye.z << "), the view at (" << view.x << ", " << view.z << ")";
    }
    game.HoldButtons(0);
  }
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothTowns, TownEdge, ::testing::Values("id_00.bmap", "twn00f_00_00a.bmap"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           const std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
