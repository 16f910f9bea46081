// The body registry and its body pass, on one-sphere test characters over a
// flat body world.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Field/TBodyRegistry.h"
#include "Map/TMapCollision.h"
#include "character_fixture.h"
#include "collision/collision_fixtures.h"

namespace character_test {
namespace {

using vornSDK::Common::CNullPointerException;
using vornSDK::DX8::CCollisionMesh;

// Checks how registered characters push each other apart by rank, move against the map, and enter
// and leave the registry. A typical test makes this flat floor, 20 by 20 around the origin, the
// current world, registers bodies, runs UpdateBodies once and reads displacements and positions.
// Setting the worlds empties the registry, so the world must be made current before the bodies are
// registered. The last tests look at filing by id and at who holds the worlds, by their use
// counts.
smart_ptr<TMapCollision> FlatWorld() {
  smart_ptr<CCollisionMesh> mesh(new CCollisionMesh);
  collision_test::Collect(*mesh, collision_test::FloorQuad(-10, -10, 10, 10));
  smart_ptr<TMapCollision> world(new TMapCollision(mesh, 2.5f, 2.5f));
  world->Build();
  return world;
}

// SetUp builds the floor but does not make it current, since some tests need to see what happens
// without a world.
class BodyRegistryTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    world = FlatWorld();
  }
  // The registry is reached through global functions and outlasts a test, so its worlds and bodies
  // are dropped before the base takes down the scene.
  void TearDown() override {
    ReleaseCurrentCollisions();
    CharacterTest::TearDown();
  }
  // One floor serves as body, camera and hit world. Call it before Body(), because it also empties
  // the registry.
  void MakeCurrent() { SetCurrentCollisions(world, world, world); }
  // The registry is handed the raw pointer only, so the test has to hold the returned one for as
  // long as passes run.
  smart_ptr<TCharacter> Body(const D3DXVECTOR3& at, uint8_t rank = TCharacter::RankCharacter) {
    smart_ptr<TCharacter> body = MakeCharacter(scene, at, 0.5f, rank);
    RegisterBody(body.get());
    return body;
  }

  smart_ptr<TMapCollision> world;
};

void ExpectAt(const TCharacter& body, float x, float y, float z, const char* what) {
  const D3DXVECTOR3 at = body.GetPosition();
  EXPECT_NEAR(at.x, x, 1e-4f) << what;
  EXPECT_NEAR(at.y, y, 1e-4f) << what;
  EXPECT_NEAR(at.z, z, 1e-4f) << what;
}

TEST_F(BodyRegistryTest, AnEmptyRegistryNeedsNoWorldButTheGettersAndTheMapStepDo) {
  EXPECT_NO_THROW(UpdateBodies());
  EXPECT_THROW(GetCurrentBodyCollision(), CNullPointerException);
  EXPECT_THROW(GetCurrentHitCollision(), CNullPointerException);
  // With its map flag still set, the body needs the body world for its map step and the pass
  // throws. Once the flag is cleared the same pass goes through, so the world is fetched only for
  // that step.
  auto body = Body({0, 0, 0});
  EXPECT_THROW(UpdateBodies(), CNullPointerException) << "a body moves against the body world";
  body->SetMapCollisionFlag(0);
  EXPECT_NO_THROW(UpdateBodies());
}

TEST_F(BodyRegistryTest, OverlappingBodiesSeparateByRankThenMoveAgainstTheMap) {
  struct Case {
    const char* what;
    uint8_t rankA, rankB;
    D3DXVECTOR3 b;  // a stands at the origin
    float ax, bx;   // where they end along x
  };
  // Each body is one sphere of radius 0.5, so at 0.8 apart they overlap by 1.0 - 0.8 = 0.2. Equal
  // ranks take 0.1 each and end at -0.1 and 0.9; rank 1 against 2 takes all 0.2 and ends at -0.2.
  // The stacked pair has no horizontal direction to be pushed in.
  const Case cases[] = {
      {"equal ranks share the overlap; the reversed call finds none", 2, 2, {0.8f, 0, 0}, -0.1f, 0.9f},
      {"the lower rank takes the whole push", 1, 2, {0.8f, 0, 0}, -0.2f, 0.8f},
      {"the lower rank takes it as the second of the pair too", 2, 1, {0.8f, 0, 0}, 0.0f, 1.0f},
      {"two rank-4 bodies pass through each other", 4, 4, {0.8f, 0, 0}, 0.0f, 0.8f},
      {"rank 0 neither pushes nor is pushed", 0, 2, {0.8f, 0, 0}, 0.0f, 0.8f},
      {"rank 0 as the second body", 2, 0, {0.8f, 0, 0}, 0.0f, 0.8f},
      {"bodies stacked exactly above one another stay", 2, 2, {0, 0.5f, 0}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Setting the world again empties the registry, so the pair of the case before, by now out of
    // scope, takes no part in this pass.
    MakeCurrent();
    auto a = Body({0, 0, 0}, c.rankA);
    auto b = Body(c.b, c.rankB);
    UpdateBodies();
    // The displacement is still readable after the pass, as the map step applies it without
    // clearing it. For b it is the end minus the start, in the first case 0.9 - 0.8 = 0.1.
    EXPECT_NEAR(a->GetDisplacement()->x, c.ax, 1e-6f) << c.what;
    EXPECT_NEAR(b->GetDisplacement()->x, c.bx - c.b.x, 1e-6f) << c.what;
    ExpectAt(*a, c.ax, 0, 0, c.what);
    ExpectAt(*b, c.bx, c.b.y, 0, c.what);
  }
}

TEST_F(BodyRegistryTest, ARankZeroBodyStillMovesAgainstTheMapAndAClearedMapFlagKeepsTheDisplacement) {
  MakeCurrent();
  auto ghost = Body({0, 0, 0}, TCharacter::RankNone);
  auto still = Body({5, 0, 5});
  *ghost->GetDisplacement() = D3DXVECTOR3(0.3f, 0, 0.2f);
  *still->GetDisplacement() = D3DXVECTOR3(1, 0, 0);
  // With the flag cleared the displacement is neither applied nor reset, so it stays at 1 for
  // whoever reads it next.
  still->SetMapCollisionFlag(0);
  UpdateBodies();
  ExpectAt(*ghost, 0.3f, 0, 0.2f, "moved by its displacement");
  ExpectAt(*still, 5, 0, 5, "not moved");
  EXPECT_EQ(*still->GetDisplacement(), D3DXVECTOR3(1, 0, 0)) << "left unapplied";
}

TEST_F(BodyRegistryTest, OneCharacterUnderTwoIdsIsNeverPairedWithItself) {
  MakeCurrent();
  // Two spheres side by side, which overlap each other.
  auto wide = MakeCharacter(scene, {0, 0, 0});
  // The smart pointer made below takes ownership; the raw pointer is kept to set the offset and
  // read the query counter.
  auto* method = new TSphereBattleMethod(wide.get(), {0.5f, 0.5f}, 0.5f);
  // The centres are 0.6 apart with radii of 0.5, an overlap of 0.4, so a character paired with
  // itself would show a push.
  method->offsets[1].x = 0.6f;
  wide->SetBattleMethod(smart_ptr<TBattleMethod>(method));
  // The same character under two ids makes two entries, so comparing ids would not be enough to
  // keep it from meeting itself.
  GetBodyRegistry().Register(wide->GetId(), wide.get());
  GetBodyRegistry().Register(wide->GetId() + 100, wide.get());
  UpdateBodies();
  EXPECT_EQ(method->sphereQueries, 4) << "each filing's two spheres, once";
  EXPECT_EQ(*wide->GetDisplacement(), D3DXVECTOR3(0, 0, 0));
}

TEST_F(BodyRegistryTest, ThePassFetchesEachBodysSpheresOnceForAllItsPairs) {
  MakeCurrent();
  std::vector<smart_ptr<TCharacter>> bodies;
  // Raw pointers for the counters only; each method belongs to the body it was set on.
  std::vector<TSphereBattleMethod*> methods;
  // The last two overlap, the first stands apart.
  for (float x : {-4.0f, 3.4f, 4.0f}) {
    bodies.push_back(Body({x, 0, 0}));
    methods.push_back(new TSphereBattleMethod(bodies.back().get(), {0.5f, 1.5f}, 0.5f));
    bodies.back()->SetBattleMethod(smart_ptr<TBattleMethod>(methods.back()));
    // Without the map step, only the pushes between bodies can change a displacement.
    bodies.back()->SetMapCollisionFlag(0);
  }
  UpdateBodies();
  // Each of the three bodies is in two pairs, so fetching its two spheres per pair would count 4.
  for (TSphereBattleMethod* method : methods) EXPECT_EQ(method->sphereQueries, 2) << "not once per pair";
  // The bodies at 3.4 and 4.0 overlap at both sphere heights, so only the direction of the push
  // and its even split are checked, not an amount.
  const float pushed = bodies[2]->GetDisplacement()->x;
  EXPECT_GT(pushed, 0.0f);
  EXPECT_FLOAT_EQ(bodies[1]->GetDisplacement()->x, -pushed) << "equal ranks share the push";
  EXPECT_EQ(*bodies[0]->GetDisplacement(), D3DXVECTOR3(0, 0, 0));
}

TEST_F(BodyRegistryTest, EverySpherePairOfATwoSphereBodyIsTested) {
  MakeCurrent();
  // Rank 2 against 3 means this body takes the whole push: 0.8 apart with two radii of 0.5 gives
  // 0.2.
  auto tall = Body({0, 0, 0}, 2);
  tall->SetBattleMethod(smart_ptr<TBattleMethod>(new TSphereBattleMethod(tall.get(), {0.5f, 3.0f}, 0.5f)));
  // It meets only the upper sphere.
  auto high = Body({0.8f, 2.5f, 0}, 3);
  // This body hangs above the floor, so it is kept out of the map step.
  high->SetMapCollisionFlag(0);
  UpdateBodies();
  EXPECT_NEAR(tall->GetDisplacement()->x, -0.2f, 1e-6f);
  ExpectAt(*tall, -0.2f, 0, 0, "pushed by the upper sphere's overlap");
}

TEST_F(BodyRegistryTest, AFirstMapStepWithoutGroundGoesBackWhereTheCharacterWasBuilt) {
  MakeCurrent();
  // At x 30 the body is well outside the floor, which ends at 10. The step finds no ground and the
  // 0.5 is given up: the body is at 30 again, not at 30.5.
  auto outside = Body({30, 2, 5});
  *outside->GetDisplacement() = D3DXVECTOR3(0.5f, 0, 0);
  UpdateBodies();
  EXPECT_EQ(outside->GetCollisionQuery()->groundFound, 0);
  ExpectAt(*outside, 30, 2, 5, "the ground point set at construction");
}

TEST_F(BodyRegistryTest, RegisteringFilesByIdAndTheLaterBodyOfAnIdReplacesTheEarlier) {
  auto first = MakeCharacter(scene, {0, 0, 0});
  auto second = MakeCharacter(scene, {0.5f, 0, 0});
  TBodyRegistry& registry = GetBodyRegistry();
  // The id is given by the caller and need not be the character's own, which is how two characters
  // can compete for 7.
  registry.Register(7, first.get());
  registry.Register(7, second.get());
  ASSERT_EQ(registry.GetBodies().size(), 1u);
  EXPECT_EQ(registry.GetBodies().at(7), second.get());
  MakeCurrent();
  EXPECT_TRUE(registry.GetBodies().empty()) << "a map change empties the registry";
  RegisterBody(first.get());
  EXPECT_TRUE(IsBodyRegistered(first->GetId()));
  UnregisterBody(first->GetId() + 50);
  EXPECT_TRUE(IsBodyRegistered(first->GetId())) << "an id not filed changes nothing";
  // Terminating takes the character out of the registry without a call to UnregisterBody.
  first->Terminate();
  EXPECT_FALSE(IsBodyRegistered(first->GetId())) << "a terminated character leaves";
}

TEST_F(BodyRegistryTest, TheWorldsAreSharedKeptWhenGivenAgainAndDroppedByTheResetAndTheShutDown) {
  smart_ptr<TMapCollision> camera = FlatWorld();
  smart_ptr<TMapCollision> hit = FlatWorld();
  SetCurrentCollisions(world, camera, hit);
  EXPECT_EQ(GetCurrentBodyCollision(), world.get());
  EXPECT_EQ(GetCurrentHitCollision(), hit.get());
  // One count is the test's own pointer and the other the registry's, so 2 means shared and 1,
  // further down, means the registry has let go.
  EXPECT_EQ(camera.use_count(), 2);
  auto body = Body({0, 0, 0});
  TBodyRegistry& registry = GetBodyRegistry();
  // The registry is given back the very pointers it holds. It must not drop a world before taking
  // it again, and the counts of 2 below show that none was lost or held twice.
  registry.SetCurrentCollisions(registry.GetBodyWorld(), registry.GetCameraWorld(), registry.GetHitWorld());
  EXPECT_EQ(GetCurrentBodyCollision(), world.get());
  EXPECT_EQ(registry.GetCameraWorld().get(), camera.get());
  EXPECT_EQ(world.use_count(), 2);
  EXPECT_EQ(hit.use_count(), 2);
  EXPECT_FALSE(IsBodyRegistered(body->GetId())) << "the registry is still emptied";

  RegisterBody(body.get());
  // ClearBodies drops the worlds together with the bodies, so the getters throw until worlds are
  // set again.
  ClearBodies();
  EXPECT_FALSE(IsBodyRegistered(body->GetId()));
  EXPECT_EQ(world.use_count(), 1);
  EXPECT_THROW(GetCurrentBodyCollision(), CNullPointerException);

  SetCurrentCollisions(world, camera, hit);
  RegisterBody(body.get());
  ReleaseCurrentCollisions();
  EXPECT_FALSE(IsBodyRegistered(body->GetId()));
  EXPECT_EQ(camera.use_count(), 1);
  EXPECT_THROW(GetCurrentHitCollision(), CNullPointerException);
}

}  // namespace
}  // namespace character_test
