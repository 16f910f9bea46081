// Collision worlds: a map's static mesh with collision models asked in their
// own frames' spaces, built from small hand-made meshes on the recording
// device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "collision/collision_fixtures.h"
#include "Map/TMapCollision.h"
#include "mesh_fixture.h"

// The event system's hit body is opaque to the worlds; these tests only need
// something to hand back.
class TEventHit {
 public:
  explicit TEventHit(int id) : id(id) {}
  int id;
};

namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;
using collision_test::Append;
using collision_test::FloorQuad;
using collision_test::Query;
using collision_test::Triangle;
using collision_test::WallFacingMinusX;
using VTL::smart_ptr;

CMesh8 MeshOf(const std::vector<Triangle>& triangles) {
  meshes_test::MeshParts parts;
  std::vector<MeshVertex> pose;
  for (const Triangle& t : triangles) {
    for (const D3DXVECTOR3& p : {t.p0, t.p1, t.p2}) {
      parts.indices.push_back(static_cast<uint16_t>(pose.size()));
      pose.push_back(meshes_test::Vertex(p.x, p.y, p.z, 0xFFFFFFFF));
    }
    parts.faceSubsets.push_back(0);
  }
  parts.poses = {pose};
  parts.subsets = {meshes_test::Subset("collision")};
  return meshes_test::BuildMesh(parts);
}

smart_ptr<CCollisionMesh> StaticMesh(const std::vector<Triangle>& triangles) {
  smart_ptr<CCollisionMesh> mesh(new CCollisionMesh);
  collision_test::Collect(*mesh, triangles);
  return mesh;
}

bool Near(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tolerance = 1e-4f) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

class CollisionWorldTest : public meshes_test::MeshTest {
 protected:
  smart_ptr<TCollisionModel> Model(const std::vector<Triangle>& triangles, std::uint8_t layer = 0,
                                   const D3DXMATRIX* placed = nullptr) {
    D3DXMATRIX local;
    D3DXMatrixIdentity(&local);
    if (placed) local = *placed;
    frames.push_back(CreateFrame("model", local));
    return smart_ptr<TCollisionModel>(new TCollisionModel(MeshOf(triangles), frames.back(), enabled, layer));
  }

  smart_ptr<std::uint8_t> enabled{new std::uint8_t(1)};
  std::vector<smart_ptr<CFrame>> frames;
};

TEST_F(CollisionWorldTest, ADisabledModelIsNeverTouchedAndLeavesTheQuery) {
  auto model = Model(WallFacingMinusX(1, -5, 5, -5, 5));
  *enabled = 0;
  TMapCollision world(StaticMesh(FloorQuad(-10, -10, 10, 10, -20)), 4, 4);
  world.AddModel(model);
  world.Build();

  TCollisionQuery q = Query({0, 0, 0}, {2, 0, 0});
  const TCollisionQuery before = q;
  EXPECT_FALSE(model->Collide(q));
  EXPECT_FALSE(model->TestSweep(q));
  EXPECT_FALSE(model->CastRay(q));
  EXPECT_FALSE(model->IsBlocked(q));
  EXPECT_EQ(std::memcmp(&q, &before, sizeof q), 0);
  EXPECT_FALSE(world.IsBlockedByModels(q, 255));
  EXPECT_FALSE(world.CastRay(q, 255));

  *enabled = 1;
  EXPECT_TRUE(world.IsBlockedByModels(q, 255));
}

TEST_F(CollisionWorldTest, ModelThenStaticMeshCorrectTheMoveTwiceAndTheGroundTestRuns) {
  // The model is a wall in front of the sphere with a floor patch of its own;
  // the static mesh is the ground.
  std::vector<Triangle> modelGeometry = WallFacingMinusX(1, -5, 5, -5, 5);
  Append(modelGeometry, FloorQuad(-0.6f, -0.6f, 0.6f, 0.6f, -5));
  auto model = Model(modelGeometry);
  TMapCollision world(StaticMesh(FloorQuad(-10, -10, 10, 10, 0)), 4, 4);
  world.AddModel(model);
  world.Build();

  // Moving right and down from above the ground: the wall stops x, the ground
  // stops y.
  TCollisionQuery q = Query({0, 0.6f, 0}, {1.0f, -0.3f, 0}, 0.5f, CollideFindGround);
  EXPECT_TRUE(world.Collide(q));
  EXPECT_NEAR(q.position.x + q.move.x, 0.5f, 1e-3f);
  EXPECT_NEAR(q.position.y + q.move.y, 0.5f, 1e-3f);
  EXPECT_EQ(q.hitWall, 1);
  EXPECT_EQ(q.wallNormal, D3DXVECTOR3(-1, 0, 0));
  EXPECT_EQ(q.groundFound, 1) << "the model took the ground bit off; the static mesh set it again";
  EXPECT_NEAR(q.groundPoint.y, 0.0f, 1e-5f);
  EXPECT_EQ(q.hitFloor, 1);
  EXPECT_EQ(q.flags & CollideFindGround, CollideFindGround);

  // The model's floor alone: Collide reports the static mesh's floor contact
  // only, CollideAndCollect keeps the model's.
  auto patch = Model(FloorQuad(-2, -2, 2, 2, 0));
  TMapCollision above(StaticMesh(FloorQuad(-10, -10, 10, 10, -20)), 4, 4);
  above.AddModel(patch);
  above.Build();
  TCollisionQuery a = Query({0, 0.5f, 0}, {0, -0.2f, 0});
  EXPECT_TRUE(above.Collide(a));
  EXPECT_EQ(a.hitFloor, 0);
  TCollisionQuery b = Query({0, 0.5f, 0}, {0, -0.2f, 0});
  TMapCollision::HitList hits;
  EXPECT_TRUE(above.CollideAndCollect(b, hits));
  EXPECT_EQ(b.hitFloor, 1);
  EXPECT_TRUE(hits.empty()) << "a model without object hands nothing back";
}

TEST_F(CollisionWorldTest, CollideAndCollectHandsBackTheObjectsOfTouchedModels) {
  auto first = Model(WallFacingMinusX(1, -5, 5, -5, 5));
  auto missed = Model(WallFacingMinusX(8, -5, 5, -5, 5));
  auto second = Model(WallFacingMinusX(1.2f, -5, 5, -5, 5));
  first->SetObject(smart_ptr<TEventHit>(new TEventHit(1)));
  missed->SetObject(smart_ptr<TEventHit>(new TEventHit(2)));
  second->SetObject(smart_ptr<TEventHit>(new TEventHit(3)));
  TMapCollision world(StaticMesh(FloorQuad(-10, -10, 10, 10, -20)), 4, 4);
  for (const auto& m : {first, missed, second}) world.AddModel(m);
  world.Build();

  // The sphere would reach both near walls, but the first one's correction
  // holds it off the second; the far one is never reached.
  TCollisionQuery q = Query({0.3f, 0, 0}, {0.4f, 0, 0});
  TMapCollision::HitList hits;
  EXPECT_TRUE(world.CollideAndCollect(q, hits));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits.front()->id, 1);

  // Two walls in a corner both stop a diagonal move: both objects, in list order.
  auto across = Model(collision_test::WallFacingMinusZ(1, -5, 5, -5, 5));
  across->SetObject(smart_ptr<TEventHit>(new TEventHit(4)));
  TMapCollision corner(StaticMesh(FloorQuad(-10, -10, 10, 10, -20)), 4, 4);
  corner.AddModel(first);
  corner.AddModel(across);
  corner.Build();
  TCollisionQuery diagonal = Query({0.3f, 0, 0.3f}, {0.4f, 0, 0.4f});
  hits.clear();
  EXPECT_TRUE(corner.CollideAndCollect(diagonal, hits));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits.front()->id, 1);
  EXPECT_EQ(hits.back()->id, 4);
  EXPECT_NEAR(diagonal.move.x, 0.2f, 1e-3f);
  EXPECT_NEAR(diagonal.move.z, 0.2f, 1e-3f);
}

TEST_F(CollisionWorldTest, ARayKeepsTheNearestHitOfTheStaticMeshAndTheModels) {
  struct Case {
    float modelAt;
    float endsAt;
  } cases[] = {{3.0f, 3.0f}, {7.0f, 5.0f}};
  for (const Case& c : cases) {
    auto model = Model(WallFacingMinusX(c.modelAt, -5, 5, -5, 5));
    TMapCollision world(StaticMesh(WallFacingMinusX(5, -5, 5, -5, 5)), 4, 4);
    world.AddModel(model);
    world.Build();
    TCollisionQuery q = Query({0, 0, 0}, {10, 0, 0});
    EXPECT_TRUE(world.CastRay(q, 0));
    EXPECT_NEAR(q.move.x, c.endsAt, 1e-4f) << "model at " << c.modelAt;
    EXPECT_EQ(q.position, D3DXVECTOR3(0, 0, 0));
  }
}

TEST_F(CollisionWorldTest, LayersAboveTheLimitAreLeftOut) {
  auto model = Model(WallFacingMinusX(3, -5, 5, -5, 5), 2);
  TMapCollision world(StaticMesh(FloorQuad(-10, -10, 10, 10, -20)), 4, 4);
  world.AddModel(model);
  world.Build();
  struct Case {
    std::uint8_t limit;
    bool taken;
  } cases[] = {{1, false}, {2, true}};
  for (const Case& c : cases) {
    TCollisionQuery ray = Query({0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(world.CastRay(ray, c.limit), c.taken);
    EXPECT_NEAR(ray.move.x, c.taken ? 3.0f : 10.0f, 1e-4f);
    const TCollisionQuery segment = Query({0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(world.IsBlocked(segment, c.limit), c.taken);
    EXPECT_EQ(world.IsBlockedByModels(segment, c.limit), c.taken);
  }
  // Without models the static mesh's segment test alone answers.
  TMapCollision bare(StaticMesh(WallFacingMinusX(3, -5, 5, -5, 5)), 4, 4);
  bare.Build();
  EXPECT_TRUE(bare.IsBlocked(Query({0, 0, 0}, {10, 0, 0}), 0));
  EXPECT_FALSE(bare.IsBlocked(Query({0, 0, 0}, {2, 0, 0}), 0));
}

TEST_F(CollisionWorldTest, AModelOnATurnedFrameAnswersInWorldSpace) {
  // The wall faces -x in the model's space; the frame turns it a quarter turn
  // about y and moves it to (0, 0, 8), so in the world it stands across z at
  // z = 9 facing -z, toward the origin.
  D3DXMATRIX turn, move, placed;
  D3DXMatrixRotationY(&turn, -D3DX_PI / 2);
  D3DXMatrixTranslation(&move, 0, 0, 8);
  D3DXMatrixMultiply(&placed, &turn, &move);
  auto model = Model(WallFacingMinusX(1, -5, 5, -5, 5), 0, &placed);
  TMapCollision world(StaticMesh(FloorQuad(-10, -10, 10, 10, -20)), 4, 4);
  world.AddModel(model);
  world.Build();

  D3DXVECTOR3 wallPoint;
  frames.back()->WorldToLocal(wallPoint, {0, 0, 9}, true);
  ASSERT_TRUE(Near(wallPoint, {1, 0, 0})) << "the frame puts the wall at z = 9";

  TCollisionQuery ray = Query({0, 0, 0}, {0, 0, 20});
  EXPECT_TRUE(world.CastRay(ray, 0));
  EXPECT_TRUE(Near(ray.position, {0, 0, 0}));
  EXPECT_TRUE(Near(ray.move, {0, 0, 9}));
  EXPECT_TRUE(Near(ray.wallNormal, {0, 0, -1}));

  TCollisionQuery sweep = Query({0, 0, 8}, {0.2f, 0, 1});
  EXPECT_TRUE(world.Collide(sweep));
  EXPECT_TRUE(Near(sweep.position, {0, 0, 8}));
  EXPECT_NEAR(sweep.position.z + sweep.move.z, 8.5f, 1e-3f);
  EXPECT_NEAR(sweep.move.x, 0.2f, 1e-3f) << "the sphere slides along the wall";
  EXPECT_TRUE(Near(sweep.wallNormal, {0, 0, -1}));

  TCollisionQuery test = Query({0, 0, 8}, {0, 0, 1});
  EXPECT_TRUE(world.TestSweep(test));
  EXPECT_NEAR(test.move.z, 0.5f, 1e-3f);
  EXPECT_TRUE(world.IsBlocked(Query({0, 0, 0}, {0, 0, 20}), 0));
}

TEST_F(CollisionWorldTest, FixedPiecesJoinTheStaticMeshInPlace) {
  TMapCollision world(StaticMesh(FloorQuad(-10, -10, 10, 10, 0)), 4, 4);
  D3DXMATRIX placed;
  D3DXMatrixTranslation(&placed, 3, 0, 0);
  CMesh8 wall = MeshOf(WallFacingMinusX(0, -5, 5, -5, 5));
  world.AddStaticMesh(wall, placed);
  world.Build();
  TCollisionQuery ray = Query({0, 1, 0}, {10, 0, 0});
  EXPECT_TRUE(world.CastRay(ray, 0));
  EXPECT_NEAR(ray.move.x, 3.0f, 1e-4f);
  // The caller's mesh keeps its vertices.
  TMapCollision other(StaticMesh(FloorQuad(-10, -10, 10, 10, -20)), 4, 4);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  other.AddStaticMesh(wall, identity);
  other.Build();
  TCollisionQuery again = Query({-3, 1, 0}, {10, 0, 0});
  EXPECT_TRUE(other.CastRay(again, 0));
  EXPECT_NEAR(again.move.x, 3.0f, 1e-4f);
}

}  // namespace
