// Sphere sweeps, the ground lookup, rays and line-of-sight segments through
// small hand-made meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "collision_fixtures.h"
#include "dx/dx8_3d/vornCollisionQuery.h"

namespace {

using namespace collision_test;
using namespace vornSDK::DX8;

CCollisionMesh Built(const std::vector<Triangle>& triangles, const D3DMATERIAL8& material = Material()) {
  CCollisionMesh mesh;
  Collect(mesh, triangles, material);
  mesh.Build(2.5f, 2.5f);
  return mesh;
}

// A floor from x = -5 to 2, a riser of the given height at x = 2 facing the
// sphere, and the step's top from x = 2 to 7; z from -5 to 5.
CCollisionMesh Staircase(float height) {
  std::vector<Triangle> t = FloorQuad(-5, -5, 2, 5);
  Append(t, WallFacingMinusX(2, -5, 5, 0, height));
  Append(t, FloorQuad(2, -5, 7, 5, height));
  return Built(t);
}

TEST(CollisionQuery, RestingOnAFloor) {
  const CCollisionMesh mesh = Built(FloorQuad(0, 0, 10, 10), Material(1, 0, 0, 0));
  TCollisionQuery q = Query({5, 0.5f, 5}, {0, -0.125f, 0}, 0.5f);
  EXPECT_TRUE(q.SweepSphere(mesh));
  EXPECT_EQ(q.move, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(q.hitFloor, 1);
  EXPECT_EQ(q.floorByEdge, 0);
  EXPECT_EQ(q.floorNormal, D3DXVECTOR3(0, 1, 0));
  EXPECT_EQ(q.floorAttributes, 0x03);
  EXPECT_EQ(q.position, D3DXVECTOR3(5, 0.5f, 5));

  // Without carrying the floor pushes like any surface.
  TCollisionQuery t = Query({5, 0.5f, 5}, {0.25f, -0.125f, 0}, 0.5f);
  EXPECT_TRUE(t.SweepSphereTest(mesh));
  EXPECT_EQ(t.move, D3DXVECTOR3(0.25f, 0, 0));
  EXPECT_EQ(t.floorAttributes, 0);

  // Skipping floors lets the sphere sink.
  TCollisionQuery s = Query({5, 0.5f, 5}, {0, -0.125f, 0}, 0.5f, CollideSkipFloors);
  EXPECT_FALSE(s.SweepSphere(mesh));
  EXPECT_EQ(s.move, D3DXVECTOR3(0, -0.125f, 0));
}

TEST(CollisionQuery, FloorEdgeCarriesASphereOverTheRim) {
  const CCollisionMesh mesh = Built(FloorQuad(0, 0, 10, 10));
  TCollisionQuery q = Query({10.3f, 0.25f, 5}, {0, 0, 0}, 0.5f);
  EXPECT_TRUE(q.SweepSphere(mesh));
  EXPECT_EQ(q.hitFloor, 1);
  EXPECT_EQ(q.floorByEdge, 1);
  EXPECT_NEAR(q.move.y, 0.4f - 0.25f, 1e-6f);
  EXPECT_NEAR(q.floorNormal.y, 1.0f, 1e-6f);

  // As walls the rim pushes the sphere out sideways instead.
  TCollisionQuery w = Query({10.3f, 0.25f, 5}, {0, 0, 0}, 0.5f, CollideFloorEdgesAsWalls);
  EXPECT_TRUE(w.SweepSphere(mesh));
  EXPECT_EQ(w.hitFloor, 0);
  EXPECT_EQ(w.hitWall, 1);
  EXPECT_EQ(w.wallByEdge, 1);
  EXPECT_GT(w.wallNormal.x, 0.0f);
}

TEST(CollisionQuery, ClimbLimit) {
  struct Case {
    float height;
    bool climbs;
  };
  for (const Case c : {Case{0.4f, true}, Case{1.2f, false}}) {
    SCOPED_TRACE(c.height);
    const CCollisionMesh mesh = Staircase(c.height);
    const float startX = c.climbs ? 1.8f : 1.4f;
    TCollisionQuery q = Query({startX, 0.5f, 0}, {0.4f, 0, 0}, 0.5f);
    EXPECT_TRUE(q.SweepSphere(mesh));
    if (c.climbs) {
      EXPECT_EQ(q.hitWall, 0);
      EXPECT_NEAR(q.move.x, 0.4f, 1e-6f);
      EXPECT_NEAR(q.move.y, 0.4f, 1e-6f);
    } else {
      EXPECT_EQ(q.hitWall, 1);
      EXPECT_EQ(q.wallNormal, D3DXVECTOR3(-1, 0, 0));
      EXPECT_NEAR(q.move.x, 0.1f, 1e-6f);
      EXPECT_EQ(q.move.y, 0.0f);
    }
  }
}

TEST(CollisionQuery, SlidesAlongAWallHitAtAnAngle) {
  const CCollisionMesh mesh = Staircase(3.0f);
  TCollisionQuery q = Query({1.4f, 0.5f, 0}, {0.4f, 0, 0.2f}, 0.5f);
  EXPECT_TRUE(q.SweepSphere(mesh));
  EXPECT_EQ(q.hitWall, 1);
  EXPECT_EQ(q.wallNormal, D3DXVECTOR3(-1, 0, 0));
  EXPECT_NEAR(q.move.x, 0.1f, 1e-6f);
  EXPECT_EQ(q.move.z, 0.2f);
}

TEST(CollisionQuery, CorridorCornerHoldsTheSphereOffBothWalls) {
  std::vector<Triangle> t = FloorQuad(-5, -5, 2, 2);
  Append(t, WallFacingMinusX(2, -5, 2, 0, 3));
  Append(t, WallFacingMinusZ(2, -5, 2, 0, 3));
  const CCollisionMesh mesh = Built(t);
  TCollisionQuery q = Query({1.0f, 0.5f, 1.0f}, {1.0f, 0, 1.0f}, 0.5f);
  EXPECT_TRUE(q.SweepSphere(mesh));
  EXPECT_EQ(q.hitWall, 1);
  EXPECT_NEAR(q.position.x + q.move.x, 1.5f, 1e-4f);
  EXPECT_NEAR(q.position.z + q.move.z, 1.5f, 1e-4f);
  EXPECT_NEAR(q.move.y, 0.0f, 1e-6f);
}

TEST(CollisionQuery, SweepSteps) {
  const CCollisionMesh mesh = Built(FloorQuad(0, 0, 10, 10));
  // Short and untouched: the move comes back as it was.
  TCollisionQuery open = Query({5, 3, 5}, {0.3f, 0.1f, 0.2f}, 0.5f);
  EXPECT_FALSE(open.SweepSphere(mesh));
  EXPECT_EQ(open.move, D3DXVECTOR3(0.3f, 0.1f, 0.2f));

  // Long: every 0.45 step is carried by the floor, so the sum stays level.
  TCollisionQuery walk = Query({1, 0.5f, 5}, {3, -0.25f, 0}, 0.5f);
  EXPECT_TRUE(walk.SweepSphere(mesh));
  EXPECT_NEAR(walk.move.x, 3.0f, 1e-4f);
  EXPECT_NEAR(walk.move.y, 0.0f, 1e-6f);

  // Exactly two steps of 0.45 and a remainder of zero.
  TCollisionQuery even = Query({1, 0.5f, 5}, {0.9f, 0, 0}, 0.5f);
  EXPECT_TRUE(even.SweepSphere(mesh));
  EXPECT_NEAR(even.move.x, 0.9f, 1e-6f);

  // Steps ending outside the grid (beyond x = 17.5) pass untested.
  TCollisionQuery out = Query({16, 0.5f, 5}, {4, -2, 0}, 0.5f);
  EXPECT_FALSE(out.SweepSphere(mesh));
  EXPECT_NEAR(out.move.x, 4.0f, 1e-5f);
  EXPECT_NEAR(out.move.y, -2.0f, 1e-5f);
}

TEST(CollisionQuery, GroundBelowAPoint) {
  std::vector<Triangle> t = FloorQuad(0, 0, 10, 10);
  Append(t, FloorQuad(2, 2, 4, 4, 2.0f));
  const CCollisionMesh mesh = Built(t);
  const std::uint32_t onlyGround = CollideSkipFloors | CollideSkipWalls | CollideSkipCeilings | CollideFindGround;
  struct Case {
    D3DXVECTOR3 p;
    bool found;
    float y;
  };
  const Case cases[] = {
      {{3, 5, 3}, true, 2.0f},    // the higher of two floors below
      {{3, 1, 3}, true, 0.0f},    // the platform lies above
      {{3, 2, 3}, true, 0.0f},    // only points strictly below count
      {{8, 5, 8}, true, 0.0f},    //
      {{3, -1, 3}, false, 0.0f},  // nothing below
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p.y);
    TCollisionQuery q = Query(c.p, {0, 0, 0}, 0.5f, onlyGround);
    q.SweepSphere(mesh);
    EXPECT_EQ(q.groundFound, c.found ? 1 : 0);
    if (c.found) {
      EXPECT_EQ(q.groundPoint, D3DXVECTOR3(c.p.x, c.y, c.p.z));
      EXPECT_EQ(q.groundPlane.b, 1.0f);
    }
  }
  // A ground point from an earlier mesh is replaced only by a higher one.
  TCollisionQuery q = Query({3, 5, 3}, {0, 0, 0}, 0.5f, onlyGround);
  q.groundFound = 1;
  q.groundPoint = D3DXVECTOR3(3, 4, 3);
  q.SweepSphere(mesh);
  EXPECT_EQ(q.groundPoint.y, 4.0f);
  q.groundPoint.y = 1.0f;
  q.SweepSphere(mesh);
  EXPECT_EQ(q.groundPoint.y, 2.0f);
}

// A floor from x = -5 to 10 and two walls across it, facing the ray's start.
CCollisionMesh TwoWalls(float first, float second) {
  std::vector<Triangle> t = FloorQuad(-5, -5, 10, 5);
  Append(t, WallFacingMinusX(first, -5, 5, 0, 3));
  Append(t, WallFacingMinusX(second, -5, 5, 0, 3));
  return Built(t);
}

TEST(CollisionQuery, RaysAndSegments) {
  const CCollisionMesh mesh = TwoWalls(2.5f, 2.75f);
  TCollisionQuery q = Query({0, 1, 0}, {5, 0, 0}, 0.5f);
  D3DXVECTOR3 hit;
  // Both walls lie in the third piece; the nearer wins.
  ASSERT_TRUE(q.SweepRay(hit, mesh, q.position, q.move));
  EXPECT_NEAR(hit.x, 2.5f, 1e-5f);
  EXPECT_EQ(q.wallNormal, D3DXVECTOR3(-1, 0, 0));
  EXPECT_TRUE(q.TestSegment(mesh, q.position, q.move));

  // Short of the walls: no hit, the hit point is the segment's end.
  EXPECT_FALSE(q.SweepRay(hit, mesh, {0, 1, 0}, {2, 0, 0}));
  EXPECT_NEAR(hit.x, 2.0f, 1e-5f);
  EXPECT_FALSE(q.TestSegment(mesh, {0, 1, 0}, {2, 0, 0}));

  // Down through the floor: a ray hits it, a line of sight ignores it.
  ASSERT_TRUE(q.SweepRay(hit, mesh, {0, 1, 0}, {0, -3, 0}));
  EXPECT_EQ(hit.x, 0.0f);
  EXPECT_NEAR(hit.y, 0.0f, 1e-6f);
  EXPECT_EQ(hit.z, 0.0f);
  EXPECT_EQ(q.wallNormal, D3DXVECTOR3(0, 1, 0));
  EXPECT_FALSE(q.TestSegment(mesh, {0, 1, 0}, {0, -3, 0}));
}

TEST(CollisionQuery, SweepStopsInFrontOfAWallAtItsStep) {
  // A sphere of radius 0.5 advances 0.45 a step, less than its radius, so no
  // step can carry its front through the wall at x = 2 without the face test
  // seeing it. With steps of a whole radius the step that starts touching the
  // wall would end exactly one radius deep, which the face test no longer
  // counts, and the sphere would pass through.
  const CCollisionMesh mesh = Staircase(3.0f);
  struct Case {
    float startX;
    float moveX;
  };
  for (const Case c : {Case{1.5f, 1.0f}, Case{1.5f, 0.5f}, Case{0.0f, 2.0f}, Case{0.5f, 2.5f}}) {
    SCOPED_TRACE(testing::Message() << "from x = " << c.startX << " by " << c.moveX);
    TCollisionQuery q = Query({c.startX, 0.5f, 0}, {c.moveX, 0, 0}, 0.5f, CollideSkipFloors);
    EXPECT_TRUE(q.SweepSphere(mesh));
    EXPECT_EQ(q.hitWall, 1);
    EXPECT_NEAR(q.position.x + q.move.x, 1.5f, 1e-5f) << "the sphere stops touching the wall";
  }
}

TEST(CollisionQuery, RayAnswersTheFirstPieceThatHits) {
  // Cells are 2.5 wide from x = -5, each holding what lies within 2 of it. A
  // piece is tested against the cell of its end point only, so pieces must stay
  // short (0.99) for a wall near a piece's start to be in that cell's lists:
  // the wall at 0.3 lies in the first piece, the one at 4 in the fifth.
  const CCollisionMesh mesh = TwoWalls(0.3f, 4.0f);
  TCollisionQuery q = Query({0, 1, 0}, {5, 0, 0}, 0.5f);
  D3DXVECTOR3 hit;
  ASSERT_TRUE(q.SweepRay(hit, mesh, q.position, q.move));
  EXPECT_NEAR(hit.x, 0.3f, 1e-5f);
  // From behind the first wall only the second one is left.
  ASSERT_TRUE(q.SweepRay(hit, mesh, {0.5f, 1, 0}, {5, 0, 0}));
  EXPECT_NEAR(hit.x, 4.0f, 1e-5f);
  // A line of sight three units long crosses the first wall in its first piece.
  EXPECT_TRUE(q.TestSegment(mesh, {0, 1, 0}, {3, 0, 0}));
  EXPECT_FALSE(q.TestSegment(mesh, {0.5f, 1, 0}, {3, 0, 0}));
}

}  // namespace
