// The body pass's two responses: bodies pushed apart by rank, and the map
// step on a flat collision world.
#include <gtest/gtest.h>

#include "Map/TMapCollision.h"
#include "character_fixture.h"
#include "collision/collision_fixtures.h"

namespace character_test {
namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;

class CharacterCollisionTest : public CharacterTest {};

TEST_F(CharacterCollisionTest, OverlappingBodiesArePushedApartHorizontallyByRank) {
  struct Case {
    uint8_t rankA, rankB;
    D3DXVECTOR3 at;  // B, with A at the origin
    float movedA, movedB;
  };
  // Two radii of 0.5 at a distance of 0.8 overlap by 1.0 - 0.8 = 0.2. The body of lower rank takes
  // the whole 0.2, and equal ranks take 0.1 each.
  const Case cases[] = {
      {2, 3, {0.8f, 0, 0}, -0.2f, 0.0f},   // the hero yields to a field monster
      {3, 2, {0.8f, 0, 0}, 0.0f, 0.2f},
      {3, 3, {0.8f, 0, 0}, -0.1f, 0.1f},   // equal ranks share the push
      {4, 4, {0.8f, 0, 0}, 0.0f, 0.0f},    // event figures never push each other
      {2, 3, {0, 0.8f, 0}, 0.0f, 0.0f},    // overlap only in height
      {2, 3, {1.0f, 0, 0}, 0.0f, 0.0f},    // touching is no overlap
  };
  for (const Case& c : cases) {
    auto a = MakeCharacter(scene, {0, 0, 0}, 0.5f, c.rankA);
    auto b = MakeCharacter(scene, c.at, 0.5f, c.rankB);
    // One call settles the pair for both sides, so b can receive a displacement although the
    // method runs on a.
    a->CollideWithBody(b.get());
    EXPECT_NEAR(a->GetDisplacement()->x, c.movedA, 1e-6f) << int(c.rankA) << " " << int(c.rankB);
    EXPECT_NEAR(b->GetDisplacement()->x, c.movedB, 1e-6f) << int(c.rankA) << " " << int(c.rankB);
    EXPECT_EQ(a->GetDisplacement()->y, 0.0f);
    EXPECT_EQ(b->GetDisplacement()->y, 0.0f);
  }
}

TEST_F(CharacterCollisionTest, TheSecondHandlingOfAPairSeesTheFirstOnesDisplacements) {
  auto a = MakeCharacter(scene, {0, 0, 0}, 0.5f, 3);
  auto b = MakeCharacter(scene, {0.8f, 0, 0}, 0.5f, 3);
  a->CollideWithBody(b.get());
  // The first call moved each body by 0.1, which makes the distance 0.8 + 0.2 = 1.0, mere
  // touching. If the displacements were left out of the second test, the push would double to 0.2
  // each.
  b->CollideWithBody(a.get());
  EXPECT_NEAR(a->GetDisplacement()->x, -0.1f, 1e-6f);
  EXPECT_NEAR(b->GetDisplacement()->x, 0.1f, 1e-6f);
}

TEST_F(CharacterCollisionTest, EverySpherePairOfABattleMethodIsTested) {
  auto tall = MakeCharacter(scene, {0, 0, 0}, 0.5f, 2);
  tall->SetBattleMethod(smart_ptr<TBattleMethod>(new TSphereBattleMethod(tall.get(), {0.5f, 3.0f}, 0.5f)));
  // Meets only the upper sphere.
  auto high = MakeCharacter(scene, {0.8f, 2.5f, 0}, 0.5f, 3);
  tall->CollideWithBody(high.get());
  // Rank 2 against 3 takes the full 1.0 - 0.8 = 0.2. A test of the lower sphere alone would find
  // no contact and leave 0.
  EXPECT_NEAR(tall->GetDisplacement()->x, -0.2f, 1e-6f);
}

// Puts one flat floor from -10 to 10 under the characters, with nothing beyond its edges, so a
// test can walk off it. The mesh is filled before the collision map is made from it, and the map
// is built before a test uses it.
class CharacterMapTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    smart_ptr<CCollisionMesh> mesh(new CCollisionMesh);
    collision_test::Collect(*mesh, collision_test::FloorQuad(-10, -10, 10, 10));
    world = smart_ptr<TMapCollision>(new TMapCollision(mesh, 2.5f, 2.5f));
    world->Build();
  }
  smart_ptr<TMapCollision> world;
};

TEST_F(CharacterMapTest, TheDisplacementIsAppliedWithTheFloorFoundUnderTheBody) {
  auto character = MakeCharacter(scene, {0, 0, 0});
  *character->GetDisplacement() = D3DXVECTOR3(1, -0.02f, 0.5f);
  character->CollideWithMap(world.get());
  const D3DXVECTOR3 at = character->GetPosition();
  EXPECT_NEAR(at.x, 1.0f, 1e-4f);
  // The small downward part of the displacement would end at -0.02, but the floor found holds the
  // body at 0.
  EXPECT_NEAR(at.y, 0.0f, 1e-4f);
  EXPECT_NEAR(at.z, 0.5f, 1e-4f);
  const TCollisionQuery& query = *character->GetCollisionQuery();
  EXPECT_EQ(query.groundFound, 1);
  EXPECT_EQ(query.hitFloor, 1);
  // The move is used up by the step, while the character's own displacement is left standing.
  EXPECT_EQ(query.move, D3DXVECTOR3(0, 0, 0));
  EXPECT_NEAR(query.groundPoint.x, 1.0f, 1e-4f);
  // The displacement is the next motion step's to clear.
  EXPECT_EQ(*character->GetDisplacement(), D3DXVECTOR3(1, -0.02f, 0.5f));
}

TEST_F(CharacterMapTest, AStepOffEveryFloorGoesBackToTheLastFloorPoint) {
  auto character = MakeCharacter(scene, {2, 0, 0});
  *character->GetDisplacement() = D3DXVECTOR3(0, -0.02f, 0);
  // This first step on the floor records the point at x = 2 that the second one has to fall back
  // to.
  character->CollideWithMap(world.get());
  *character->GetDisplacement() = D3DXVECTOR3(30, 0, 0);
  // 2 + 30 = 32 lies far outside the floor's edge at 10, so no ground is found and the whole step
  // is undone.
  character->CollideWithMap(world.get());
  EXPECT_EQ(character->GetCollisionQuery()->groundFound, 0);
  const D3DXVECTOR3 at = character->GetPosition();
  EXPECT_NEAR(at.x, 2.0f, 1e-4f);
  EXPECT_NEAR(at.y, 0.0f, 1e-4f);
}

TEST_F(CharacterMapTest, ABodyInTheAirFallsUntilItLands) {
  auto character = MakeCharacter(scene, {0, 0.1f, 0});
  // Gravity acts only without floor contact, so the flag has to be cleared before the first step.
  character->GetCollisionQuery()->hitFloor = 0;
  int steps = 0;
  // StepMotion has to come first, as it sets the displacement that CollideWithMap then applies.
  // The height goes 0.1, 0.08, 0.04 and would reach -0.02 on the third step, where the floor
  // catches it. The limit of 20 ends the loop if no landing comes.
  do {
    character->GetControl().StepMotion(true);
    character->CollideWithMap(world.get());
    ++steps;
  } while (character->GetCollisionQuery()->hitFloor == 0 && steps < 20);
  // 0.02 + 0.04 + 0.06 = 0.12 reach the floor 0.1 below.
  EXPECT_EQ(steps, 3);
  EXPECT_NEAR(character->GetPosition().y, 0.0f, 1e-3f);
  // With contact restored, the next step clears the velocity gained in the fall.
  character->GetControl().StepMotion(true);
  EXPECT_EQ(*character->GetVelocity(), D3DXVECTOR3(0, 0, 0));
}

}  // namespace
}  // namespace character_test
