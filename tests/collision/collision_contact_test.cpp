// Contact tests of one sphere step against one face, edge or corner, and the
// geometry routines behind them.
#include <gtest/gtest.h>

#include <cmath>

#include "collision_fixtures.h"
#include "dx/dx8_3d/vornCollisionContact.h"

namespace {

using namespace collision_test;
using namespace vornSDK::DX8;

// The order of the points decides which side is the front: the normal follows (p1 - p0) x (p2 -
// p0). For Floor that is (0, 0, 40) x (40, 0, 0), which points up, so its kind comes out as floor.
// Swapping two points would turn it into a ceiling.
CollisionFace Face(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2) {
  CollisionFace f{};
  f.p0 = p0;
  f.p1 = p1;
  f.p2 = p2;
  D3DXPlaneFromPoints(&f.plane, &p0, &p1, &p2);
  D3DXVec3Minimize(&f.min, &p0, &p1);
  D3DXVec3Minimize(&f.min, &f.min, &p2);
  D3DXVec3Maximize(&f.max, &p0, &p1);
  D3DXVec3Maximize(&f.max, &f.max, &p2);
  f.kind = SurfaceKindOf(f.plane.b);
  return f;
}

// A level floor triangle around the origin at y = 0 (x + z <= 20).
const CollisionFace Floor = Face({-10, 0, -10}, {-10, 0, 30}, {30, 0, -10});

// The normal is fixed to straight up whatever the direction of a and b; the fields not set here
// stay zero.
CollisionEdge Edge(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  CollisionEdge e{};
  e.a = a;
  e.b = b;
  e.normal = D3DXVECTOR3(0, 1, 0);
  return e;
}

CollisionVertex Corner(const D3DXVECTOR3& p) {
  CollisionVertex v{};
  v.position = p;
  v.normal = D3DXVECTOR3(0, 1, 0);
  return v;
}

// M is read for hits only. On a miss the tests expect the requested move back, so those rows leave
// it empty.
struct PushCase {
  const char* name;
  D3DXVECTOR3 c;
  float r;
  D3DXVECTOR3 move;
  bool hit;
  D3DXVECTOR3 M;  // expected corrected step when hit
};

// A hit moves the end of the step along the face normal until the centre is r away. In "slides
// along it" the centre would end 0.25 above the plane with r = 0.5, so y gains 0.25 and becomes 0
// while x and z stay. A centre ending on the plane, exactly r deep, is already a miss.
TEST(CollisionContact, SphereVsFace) {
  const PushCase cases[] = {
      {"falls onto the face", {0, 0.5f, 0}, 0.5f, {0, -0.25f, 0}, true, {0, 0, 0}},
      {"slides along it", {0, 0.5f, 0}, 0.5f, {0.25f, -0.25f, 0.5f}, true, {0.25f, 0, 0.5f}},
      {"parallel move is still tested", {0, 0.25f, 0}, 0.5f, {0.5f, 0, 0}, true, {0.5f, 0.25f, 0}},
      {"leaves the front", {0, 0.25f, 0}, 0.5f, {0, 0.25f, 0}, false, {}},
      {"ends in front of the plane", {0, 2, 0}, 0.5f, {0, -1, 0}, false, {}},
      {"depth of exactly r", {0, 0.5f, 0}, 0.5f, {0, -0.5f, 0}, false, {}},
      {"outside the triangle", {40, 0.25f, 0}, 0.5f, {0, 0, 0}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A value no case expects, so a miss that left M unwritten would fail the comparison below.
    D3DXVECTOR3 M(9, 9, 9);
    EXPECT_EQ(SphereVsFace(M, c.c, c.r, c.move, Floor), c.hit);
    EXPECT_EQ(M, c.hit ? c.M : c.move);
  }
}

TEST(CollisionContact, SphereVsEdgeAndVertex) {
  const CollisionEdge edge = Edge({-1, 0, 0}, {1, 0, 0});
  D3DXVECTOR3 M;
  // Pushed straight away from the edge's middle to the distance r.
  ASSERT_TRUE(SphereVsEdge(M, {0, 0.25f, 0}, 0.5f, {0, 0, 0}, edge));
  // The centre is 0.25 from the edge and r is 0.5, so the missing 0.25 becomes the step.
  EXPECT_EQ(M, D3DXVECTOR3(0, 0.25f, 0));
  // Beyond an end the end point pushes like a corner.
  ASSERT_TRUE(SphereVsEdge(M, {1.25f, 0, 0}, 0.5f, {0, 0, 0}, edge));
  EXPECT_EQ(M, D3DXVECTOR3(0.25f, 0, 0));
  EXPECT_FALSE(SphereVsEdge(M, {0, 0.5f, 0}, 0.5f, {0, 0, 0}, edge));  // touching is no contact
  EXPECT_FALSE(SphereVsEdge(M, {0, 0, 0}, 0.5f, {0, 0, 0}, edge));     // on the edge: no direction
  // The earlier hit left 0.25 in M, so zero here shows that a miss writes the requested move.
  EXPECT_EQ(M, D3DXVECTOR3(0, 0, 0));

  const CollisionVertex corner = Corner({0, 0, 0});
  ASSERT_TRUE(SphereVsVertex(M, {0.25f, 0, 0}, 0.5f, {0, 0, 0}, corner));
  EXPECT_EQ(M, D3DXVECTOR3(0.25f, 0, 0));
  ASSERT_TRUE(SphereVsVertex(M, {0, 0, -0.5f}, 0.5f, {0, 0, 0.25f}, corner));
  // The step would end at z = -0.25. The push back to -0.5 cancels it completely.
  EXPECT_EQ(M, D3DXVECTOR3(0, 0, 0));
  EXPECT_FALSE(SphereVsVertex(M, {0, 0, 0}, 0.5f, {0, 0, 0}, corner));
  EXPECT_FALSE(SphereVsVertex(M, {0.5f, 0, 0}, 0.5f, {0, 0, 0}, corner));
}

// RestOnFace takes the sphere's lowest point instead of centre and radius. It only raises that
// point: a step ending at y = -0.25 gains 0.25, so a move of -0.5 becomes -0.25. The limit of one
// unit is inclusive, and a rising step is left alone even if it ends below the surface.
TEST(CollisionContact, RestOnFaceClimbsAtMostOneUnit) {
  struct Case {
    const char* name;
    D3DXVECTOR3 bottom, move;
    bool hit;
    D3DXVECTOR3 M;
  };
  const Case cases[] = {
      {"exactly one below", {0, -1, 0}, {0, 0, 0}, true, {0, 1, 0}},
      {"more than one below", {0, -1.001f, 0}, {0, 0, 0}, false, {}},
      {"step ends below the surface", {0, 0.25f, 0}, {0.5f, -0.5f, 0}, true, {0.5f, -0.25f, 0}},
      {"never pulled down", {0, 0.25f, 0}, {0, -0.125f, 0}, false, {}},
      {"going up away from it", {0, -0.5f, 0}, {0, 0.25f, 0}, false, {}},
      {"beside the triangle", {40, -0.5f, 0}, {0, 0, 0}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    D3DXVECTOR3 M;
    EXPECT_EQ(RestOnFace(M, c.bottom, c.move, Floor), c.hit);
    EXPECT_EQ(M, c.hit ? c.M : c.move);
  }
}

TEST(CollisionContact, RestOnEdgeLiftsAboveTheEdge) {
  const CollisionEdge edge = Edge({-1, 0, 0}, {1, 0, 0});
  D3DXVECTOR3 M;
  // Centre 0.3 to the side and 0.4 up: lifted until its distance is r.
  ASSERT_TRUE(RestOnEdge(M, {0, 0.25f, 0.3f}, 0.5f, {0, 0, 0}, edge));
  EXPECT_FLOAT_EQ(M.x, 0.0f);
  // With r = 0.5 and 0.3 to the side, the centre must be sqrt(0.25 - 0.09) = 0.4 above the edge.
  // It starts at 0.25, so the lift is 0.15, and nothing moves sideways.
  EXPECT_FLOAT_EQ(M.y, 0.4f - 0.25f);
  EXPECT_FLOAT_EQ(M.z, 0.0f);
  EXPECT_FALSE(RestOnEdge(M, {0, 0.5f, 0.3f}, 0.5f, {0, 0, 0}, edge));  // already clear
  // The end point is within r here, yet it does not stand in for the edge as it does in
  // SphereVsEdge.
  EXPECT_FALSE(RestOnEdge(M, {1.2f, 0.1f, 0}, 0.5f, {0, 0, 0}, edge));  // beyond the end
  // A vertical edge cannot carry.
  EXPECT_FALSE(RestOnEdge(M, {0.3f, 0, 0}, 0.5f, {0, 0, 0}, Edge({0, -1, 0}, {0, 1, 0})));
  EXPECT_EQ(M, D3DXVECTOR3(0, 0, 0));
}

TEST(CollisionContact, RestOnVertex) {
  D3DXVECTOR3 M;
  // Corner below the centre: the centre rises until the corner is r away.
  ASSERT_TRUE(RestOnVertex(M, {0.3f, 0, 0}, 0.5f, {0, 0, 0}, Corner({0, -0.25f, 0})));
  EXPECT_FLOAT_EQ(M.y, 0.4f - 0.25f);
  EXPECT_EQ(M.x, 0.0f);
  // Corner above the centre still lifts, by sqrt(r^2 - d^2).
  ASSERT_TRUE(RestOnVertex(M, {0, 0, 0}, 0.5f, {0, 0, 0}, Corner({0, 0.3f, 0})));
  EXPECT_FLOAT_EQ(M.y, 0.4f);
  // A corner exactly r away gives no contact, as with SphereVsVertex.
  EXPECT_FALSE(RestOnVertex(M, {0.5f, 0, 0}, 0.5f, {0, 0, 0}, Corner({0, 0, 0})));
}

// The segment may cross from either side and may end on the face, but one lying in the plane is a
// miss. "beside it" crosses the plane at x + z = 22, past the slanted side at 20. The hitting rows
// all cross at (1, 0, 1), so one expected point serves them.
TEST(CollisionContact, SegmentVsFace) {
  struct Case {
    const char* name;
    D3DXVECTOR3 p, q;
    bool hit;
  };
  const Case cases[] = {
      {"down through it", {1, 1, 1}, {1, -1, 1}, true},
      {"up through its back", {1, -1, 1}, {1, 1, 1}, true},
      {"ends on it", {1, 1, 1}, {1, 0, 1}, true},
      {"stops short", {1, 2, 1}, {1, 0.5f, 1}, false},
      {"parallel to it", {-1, 0, 1}, {1, 0, 1}, false},
      {"beside it", {11, 1, 11}, {11, -1, 11}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    D3DXVECTOR3 H;
    EXPECT_EQ(SegmentVsFace(H, c.p, c.q, Floor), c.hit);
    if (c.hit) {
      EXPECT_EQ(H, D3DXVECTOR3(1, 0, 1));
    }
  }
}

// The ray starts at o and only takes its direction from q, so x = 10 beyond q still counts while x
// = 0 behind o does not.
TEST(CollisionContact, IsPointOnRay) {
  const D3DXVECTOR3 o(1, 1, 1), q(3, 1, 1);
  EXPECT_TRUE(IsPointOnRay(o, o, q));
  EXPECT_TRUE(IsPointOnRay({2, 1, 1}, o, q));
  EXPECT_TRUE(IsPointOnRay({10, 1, 1}, o, q));
  EXPECT_FALSE(IsPointOnRay({0, 1, 1}, o, q));
  EXPECT_FALSE(IsPointOnRay({2, 1.1f, 1}, o, q));
}

// The return value is the squared distance, and Q is clamped to the ends: from (-1, 1, 0) the
// nearest point is the start, giving 1 + 1 = 2.
TEST(CollisionContact, ClosestPointOnSegment) {
  D3DXVECTOR3 Q;
  EXPECT_EQ(ClosestPointOnSegment(Q, {4, 0, 0}, {0, 0, 0}, {2, 0, 0}), 4.0f);
  EXPECT_EQ(Q, D3DXVECTOR3(2, 0, 0));
  EXPECT_EQ(ClosestPointOnSegment(Q, {-1, 1, 0}, {0, 0, 0}, {2, 0, 0}), 2.0f);
  EXPECT_EQ(Q, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(ClosestPointOnSegment(Q, {1, 3, 0}, {0, 0, 0}, {2, 0, 0}), 9.0f);
  EXPECT_EQ(Q, D3DXVECTOR3(1, 0, 0));
}

// The lines pass each other two units apart in z, and the result is again squared, hence 4.
TEST(CollisionContact, ClosestPointsOfLines) {
  D3DXVECTOR3 P1, P2;
  EXPECT_FLOAT_EQ(ClosestPointsOfLines(P1, {0, -1, 2}, {0, 1, 2}, P2, {-1, 0, 0}, {1, 0, 0}), 4.0f);
  EXPECT_EQ(P1, D3DXVECTOR3(0, 0, 2));
  EXPECT_EQ(P2, D3DXVECTOR3(0, 0, 0));
}

TEST(CollisionContact, PointInTriangleHonoursTheTolerance) {
  const D3DXVECTOR3 a(0, 0, 0), b(0, 0, 1), c(1, 0, 0), n(0, 1, 0);
  EXPECT_TRUE(IsPointInTriangle({0.25f, 0, 0.25f}, a, b, c, n));
  EXPECT_TRUE(IsPointInTriangle({0.25f, 5, 0.25f}, a, b, c, n));  // height is not tested
  EXPECT_FALSE(IsPointInTriangle({-0.01f, 0, 0.25f}, a, b, c, n));
  // The point lies 0.01 outside the side x = 0, so a tolerance of 0.02 admits it. The scope
  // restores the global value when the test ends.
  ToleranceScope wide(0.02f);
  EXPECT_TRUE(IsPointInTriangle({-0.01f, 0, 0.25f}, a, b, c, n));
}

}  // namespace
