// The field camera in tk00's first town: the hero walks round each house,
// the well and a tree with the pad, and neither the camera's eye nor the view
// node behind it ever stands inside a house, a tree or the well (the solids
// of the town's body form, which the camera form wraps a little wider).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Input/TButtonTracker.h"
#include "Loop/TTownLoop.h"
#include "dx/dx8_3d/vornFrame.h"
#include "field_steps.h"
#include "sample_world/sample_game_writer.h"
#include "sample_world/sample_manifest.h"
#include "sample_world/sample_solids.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_tools::Solid;
using vorn_tools::SolidKind;

struct Point {
  float x, z;
};

// Paths a pace or more from each thing, clear of the walk-in triggers (the
// well's way down north of it, the forge's door, the way to the informant).
const std::vector<std::vector<Point>> Walks = {
    {{15.2f, -26.3f}, {22.8f, -26.3f}, {22.8f, -17.6f}, {15.2f, -17.6f}, {15.2f, -26.3f}},  // the west house
    {{44.8f, -20.7f}, {51.2f, -20.7f}, {51.2f, -13.3f}, {44.8f, -13.3f}, {44.8f, -20.7f}},  // the north-east one
    {{14.3f, -44.7f}, {21.7f, -44.7f}, {21.7f, -37.3f}, {14.3f, -37.3f}, {14.3f, -44.7f}},  // the south-west one
    {{42.2f, -45.3f}, {49.8f, -45.3f}, {49.8f, -36.8f}, {42.2f, -36.8f}, {42.2f, -45.3f}},  // the forge
    {{26.8f, -13.7f}, {37.2f, -13.7f}, {37.2f, -6.3f}, {26.8f, -6.3f}, {26.8f, -13.7f}},    // the hall
    {{29.3f, -36.8f}, {27.9f, -37.8f}, {27.9f, -40.8f}, {34.7f, -40.8f}, {34.7f, -36.8f}, {34.7f, -40.8f},
     {27.9f, -40.8f}, {27.9f, -37.8f}, {29.3f, -36.8f}},  // the well, south of it (west of the monster book)
    {{46.9f, -29.1f}, {51.1f, -29.1f}, {51.1f, -25.6f}, {46.9f, -25.6f}, {46.9f, -29.1f}},  // a tree
};

// The camera settles behind the hero for this long after he is set down.
constexpr int SettleFrames = 60;
constexpr int FramesToAPoint = 240;

std::vector<Solid> Things() {
  // The body form as the build makes it from the town's picture.
  const vorn_tools::Manifest manifest = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST).manifest;
  std::vector<Solid> things;
  for (const vorn_tools::ManifestContainer& container : manifest.containers) {
    for (const vorn_tools::ManifestEntry& entry : container.entries) {
      if (entry.kind != "mesh" || entry.name != "0_town.msh") continue;
      for (const Solid& solid : vorn_tools::ManifestSolids(entry, "shapes")) {
        if (solid.kind == SolidKind::Box && solid.at[1] + solid.size[1] * 0.5f < 0.05f) continue;  // the ground
        things.push_back(solid);
      }
    }
  }
  return things;
}

bool Inside(const Solid& solid, const D3DXVECTOR3& p) {
  const float dx = p.x - solid.at[0], dz = p.z - solid.at[2];
  if (solid.kind == SolidKind::Box) {
    return std::fabs(dx) < solid.size[0] * 0.5f && std::fabs(dz) < solid.size[2] * 0.5f &&
           std::fabs(p.y - solid.at[1]) < solid.size[1] * 0.5f;
  }
  return std::sqrt(dx * dx + dz * dz) < solid.size[0] && p.y > solid.at[1] && p.y < solid.at[1] + solid.size[1];
}

TEST(TownCameraWalk, TheEyeNeverStandsInAHouseATreeOrTheWellWhileTheHeroWalksRoundThem) {
  const std::vector<Solid> things = Things();
  ASSERT_GE(things.size(), 12u) << "five houses, six trees and the well at least";
  HeadlessGame game;
  TTownLoop* town = field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap);
  ASSERT_NE(town, nullptr) << game.Log();
  game.Step(10);
  TCharacter& hero = *GetEventManager()->GetHero();
  const TCamera& camera = *town->GetFieldCamera();
  int looked = 0;
  for (const std::vector<Point>& walk : Walks) {
    hero.SetPosition({walk[0].x, 0, walk[0].z});
    game.Step(SettleFrames);
    for (size_t next = 1; next < walk.size(); ++next) {
      const Point& to = walk[next];
      int frame = 0;
      for (; frame < FramesToAPoint; ++frame) {
        const D3DXVECTOR3 at = hero.GetPosition();
        if (std::hypot(to.x - at.x, to.z - at.z) < 0.5f) break;
        game.HoldButtons(field_steps::PadToward(camera, at, to.x, to.z));
        game.Step();
        ASSERT_EQ(game.FrontLoop<TTownLoop>(), town) << "the walk stays in the town";
        D3DXVECTOR3 eye;
        camera.GetEyePosition(&eye);
        const D3DXVECTOR3 view = camera.GetViewNode()->GetPosition();
        for (const Solid& thing : things) {
          ASSERT_FALSE(Inside(thing, eye) || Inside(thing, view))
              << "walking to (" << to.x << ", " << to.z << "): the eye at (" << eye.x << ", " << eye.y << ", "
              << eye.z << "), the view at (" << view.x << ", " << view.y << ", " << view.z
              << ") is in the solid at (" << thing.at[0] << ", " << thing.at[2] << ")";
        }
        ++looked;
      }
      EXPECT_LT(frame, FramesToAPoint) << "the hero reached (" << to.x << ", " << to.z << ")";
    }
    game.HoldButtons(0);
  }
  EXPECT_GT(looked, 1000);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
