// The sample's arena, read from the built sample game: its map is a walled
// floor whose body form holds a body walking into any wall or corner inside
// the arena, standing on the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Field/TBodyRegistry.h"
#include "Map/TMapCollision.h"
#include "Map/TMapPart.h"
#include "dx/dx8_3d/vornCollisionMesh.h"
#include "monster_kit.h"
#include "support/sample_game_dir.h"

namespace monster_states_test {
namespace {

// Half the arena's side; the walls stand on its edges.
constexpr float HalfSide = 8.0f;

class ArenaMapTest : public vorn_test::WithSuiteSampleGame<MonsterKit> {
 protected:
  static void SetUpTestSuite() { SetUpSampleGame(VORN_SAMPLE_MANIFEST); }
};

TEST_F(ArenaMapTest, TheWallsAndCornersHoldABodyOnTheFloor) {
  const auto archives = game->OpenArchives({"main.cr"});
  ASSERT_TRUE(archives);
  const TMapPart part("arena.bmap", *archives);
  EXPECT_EQ(part.kind, 0u);
  EXPECT_EQ(part.meshName, "arena.msh");
  EXPECT_EQ(part.placements.count(0), 1u);
  const auto stream = archives->OpenByName("0_" + part.meshName);
  ASSERT_TRUE(stream);
  vornSDK::DX8::CMesh8 mesh(*stream, "", false);
  smart_ptr<vornSDK::DX8::CCollisionMesh> collision(new vornSDK::DX8::CCollisionMesh);
  collision->SetMesh(mesh);
  smart_ptr<TMapCollision> world(
      new TMapCollision(collision, part.GetCollisionCellWidth(), part.GetCollisionCellDepth()));
  world->Build();
  SetCurrentCollisions(world, world, world);

  struct Case {
    const char* what;
    D3DXVECTOR3 step;
  };
  for (const Case& c : {Case{"east wall", {0.3f, 0, 0}}, Case{"north wall", {0, 0, 0.3f}},
                        Case{"west wall", {-0.3f, 0, 0}}, Case{"south-east corner", {0.3f, 0, -0.3f}},
                        Case{"north-west corner", {-0.3f, 0, 0.3f}}}) {
    Ally();
    RegisterBody(enemy);
    for (int frame = 0; frame < 80; ++frame) {
      *enemy->GetDisplacement() = c.step;
      UpdateBodies();
    }
    const D3DXVECTOR3 at = enemy->GetPosition();
    for (const float along : {at.x, at.z}) {
      EXPECT_LT(std::fabs(along), HalfSide) << c.what << ": inside the walls";
    }
    const float reached = std::max(std::fabs(at.x), std::fabs(at.z));
    EXPECT_GT(reached, HalfSide - 1.5f) << c.what << ": walked up to the wall";
    if (c.step.x != 0.0f && c.step.z != 0.0f) {
      EXPECT_GT(std::min(std::fabs(at.x), std::fabs(at.z)), HalfSide - 1.5f) << c.what << ": into the corner";
    }
    EXPECT_NEAR(at.y, 0.0f, 0.05f) << c.what << ": on the floor";
    UnregisterBody(enemy->GetId());
  }
}

}  // namespace
}  // namespace monster_states_test
