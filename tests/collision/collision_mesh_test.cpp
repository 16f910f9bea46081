// Records, surface kinds, attribute bits and the x/z grid of a collision mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Common/vornException.h"
#include "collision_fixtures.h"
#include "dx/dx8_3d/vornCollisionTypes.h"

namespace {

using namespace collision_test;
using namespace vornSDK::DX8;

// Each limit itself belongs to the lower kind: a normal's y must exceed FloorNormalLimit to be a
// floor and exceed WallNormalLimit to be a wall. The nextafter rows test the closest float above
// each limit.
TEST(CollisionMesh, NormalLimits) {
  // cos 46 degrees and cos 30 degrees - 1 in single precision.
  EXPECT_NEAR(FloorNormalLimit, 0.6946583, 5e-8);
  EXPECT_NEAR(WallNormalLimit, -0.1339746, 5e-8);
  struct Case {
    float y;
    std::uint8_t kind;
  };
  const Case cases[] = {
      {1.0f, SurfaceFloor},
      {std::nextafter(FloorNormalLimit, 1.0f), SurfaceFloor},
      {FloorNormalLimit, SurfaceWall},
      {0.0f, SurfaceWall},
      {std::nextafter(WallNormalLimit, 1.0f), SurfaceWall},
      {WallNormalLimit, SurfaceCeiling},
      {-1.0f, SurfaceCeiling},
  };
  for (const auto& c : cases) EXPECT_EQ(SurfaceKindOf(c.y), c.kind) << c.y;
}

// The kind depends on the y of the unit normal. A slope of 50 degrees gives cos 50 = 0.643, below
// the floor limit of 0.695, so it is a wall. An overhang of 5 degrees gives -0.087, still above
// -0.134, but 10 degrees gives -0.174 and counts as a ceiling.
TEST(CollisionMesh, FacesAreClassifiedByTheirNormals) {
  struct Case {
    const char* name;
    Triangle t;
    std::uint8_t kind;
  };
  const Case cases[] = {
      {"level floor", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, SurfaceFloor},
      {"slope of 45 degrees", {{0, 0, 0}, {0, 0, 1}, {1, -1, 0}}, SurfaceFloor},
      {"slope of 50 degrees", {{0, 0, 0}, {0, 0, 1}, {1, -1.1917536f, 0}}, SurfaceWall},
      {"upright wall", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, SurfaceWall},
      {"overhang of 5 degrees", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.0874887f}}, SurfaceWall},
      {"overhang of 10 degrees", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.1763270f}}, SurfaceCeiling},
      {"ceiling", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, SurfaceCeiling},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CCollisionMesh mesh;
    Collect(mesh, {c.t});
    mesh.Build(2.5f, 2.5f);
    ASSERT_EQ(mesh.faces.size(), 1u);
    EXPECT_EQ(mesh.faces[0].kind, c.kind);
    // With a single face, its edges and corners can only take their kind from that face.
    for (const auto& e : mesh.edges) EXPECT_EQ(e.kind, c.kind);
    for (const auto& v : mesh.vertices) EXPECT_EQ(v.kind, c.kind);
  }
}

TEST(CollisionMesh, AttributeBitsFromEmissiveColour) {
  // Each channel gives two bits, red lowest: 0.25 is 1, 0.5 is 2 shifted by 2, 0.75 is 3 shifted
  // by 4 and 1.0 is 3 shifted by 6, together 0x01 + 0x08 + 0x30 + 0xC0 = 0xF9.
  EXPECT_EQ(AttributeBitsOf({0.25f, 0.5f, 0.75f, 1.0f}), 0xF9u);
  // Values just under a step fall to the one below: 0, 1, 2 and 0 give 0x04 + 0x20.
  EXPECT_EQ(AttributeBitsOf({0.2499f, 0.4999f, 0.7499f, 0.0f}), 0x24u);
  CCollisionMesh mesh;
  Collect(mesh, FloorQuad(0, 0, 1, 1), Material(0.25f, 0.5f, 0.75f, 1.0f));
  mesh.Build(2.5f, 2.5f);
  EXPECT_EQ(mesh.faces[0].attributes, 0xF9u);
  EXPECT_EQ(mesh.edges[0].attributes, 0xF9u);
  EXPECT_EQ(mesh.vertices[0].attributes, 0xF9u);
}

TEST(CollisionMesh, RecordsFollowFacesThenSidesThenEnds) {
  CCollisionMesh mesh;
  Collect(mesh, FloorQuad(0, 0, 1, 1));
  mesh.Build(2.5f, 2.5f);
  // Two triangles have six sides, but the diagonal they share within the level floor gets no
  // record, which leaves the four outer sides.
  ASSERT_EQ(mesh.edges.size(), 4u);
  EXPECT_EQ(mesh.edges[0].a, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(mesh.edges[0].b, D3DXVECTOR3(0, 0, 1));
  EXPECT_EQ(mesh.edges[1].b, D3DXVECTOR3(1, 0, 0));
  EXPECT_EQ(mesh.edges[2].a, D3DXVECTOR3(1, 0, 0));  // second face, side 1
  EXPECT_EQ(mesh.edges[3].a, D3DXVECTOR3(0, 0, 1));  // second face, side 2
  EXPECT_EQ(mesh.edges[0].normal, D3DXVECTOR3(0, 1, 0));
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // Corners appear in the order the edges first reach them: edge 0 brings two, edge 1 adds (1, 0,
  // 0) and edge 2 adds (1, 0, 1).
  const D3DXVECTOR3 expected[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(mesh.vertices[i].position, expected[i]) << i;
  EXPECT_EQ(mesh.min, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(mesh.max, D3DXVECTOR3(1, 0, 1));
}

// A floor over [0, 10] x [0, 10]: 5 x 5 cells of 2.5.
CCollisionMesh TenByTen(const std::vector<Triangle>& extra = {}) {
  CCollisionMesh mesh;
  std::vector<Triangle> triangles = FloorQuad(0, 0, 10, 10);
  Append(triangles, extra);
  Collect(mesh, triangles);
  mesh.Build(2.5f, 2.5f);
  return mesh;
}

TEST(CollisionMesh, CellIndexOfPoints) {
  const CCollisionMesh mesh = TenByTen();
  // Four cells span the ten units and a fifth begins at the far border, so a point at x = 10 still
  // has a cell.
  ASSERT_EQ(mesh.countX, 5u);
  ASSERT_EQ(mesh.countZ, 5u);
  struct Case {
    float x, z;
    int cell;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0},     {2.4f, 0.0f, 0},    {2.5f, 0.0f, 1},   {0.0f, 2.5f, 5},   {12.5f, 0.0f, 4},
      {14.9f, 0.0f, 4},    {15.0f, 0.0f, -1},  {-1.0f, 0.0f, 0},  {-4.9f, 0.0f, 0},  {-5.0f, 0.0f, -1},
      {0.0f, 12.5f, 20},   {12.5f, 12.5f, 24}, {0.0f, 15.0f, -1}, {3e38f, 0.0f, -1}, {-3e38f, 0.0f, -1},
      {NAN, 0.0f, -1},
  };
  // The index is row x 5 + column, and height is ignored. Points slightly outside are taken to the
  // border cell: x = 14.9 gives column 4 and x = -4.9 column 0, while 15 and -5 give -1. Huge
  // values and NaN must also end as -1 instead of becoming an index.
  for (const auto& c : cases) EXPECT_EQ(mesh.GetCellIndex({c.x, 100.0f, c.z}), c.cell) << c.x << ", " << c.z;
}

// Compares addresses, not contents, so the face passed in must be the element of the mesh's own
// faces array.
bool Holds(const CCollisionMesh::Grid<CollisionFace>& grid, int cell, const CollisionFace* face) {
  const auto& list = grid[cell];
  return std::find(list.begin(), list.end(), face) != list.end();
}

TEST(CollisionMesh, FacesAreFiledInEveryWidenedCellTheyTouch) {
  // A small wall at x in [3, 3.5], z = 1: cells 0 to 2 of row 0 reach it once
  // widened by 2.0 (cell 2 begins at 3.0), cell 3 does not (5.5); row 1 reaches
  // z = 1 (0.5), row 2 not (3.0). Its y extent plays no part.
  const CCollisionMesh mesh = TenByTen(WallFacingMinusZ(1.0f, 3.0f, 3.5f, 50.0f, 60.0f));
  // Faces 0 and 1 are the floor, so 2 is the first triangle of the added wall.
  const CollisionFace* wall = &mesh.faces[2];
  ASSERT_EQ(wall->kind, SurfaceWall);
  const auto& grid = mesh.faceCells[SurfaceWall];
  for (int cell = 0; cell < 25; ++cell) {
    const bool expected = cell == 0 || cell == 1 || cell == 2 || cell == 5 || cell == 6 || cell == 7;
    EXPECT_EQ(Holds(grid, cell, wall), expected) << cell;
  }
  // The big floor reaches every cell, of the floor grid only.
  for (int cell = 0; cell < 25; ++cell) {
    // One triangle covers only half of the square, so either of the two may be the one that
    // reaches a cell.
    EXPECT_TRUE(Holds(mesh.faceCells[SurfaceFloor], cell, &mesh.faces[0]) ||
                Holds(mesh.faceCells[SurfaceFloor], cell, &mesh.faces[1]));
    EXPECT_FALSE(Holds(mesh.faceCells[SurfaceWall], cell, &mesh.faces[0]));
  }
}

TEST(CollisionMesh, CornersAreFiledOnceInTheFirstCellThatHoldsThem) {
  const CCollisionMesh mesh = TenByTen();
  // Corner (10, 0, 10) lies in the widened squares of columns 3 and 4 and rows
  // 3 and 4: only cell 3 x 5 + 3 = 18 holds it. Corner (0, 0, 0): cell 0.
  int filed = 0;
  for (int cell = 0; cell < 25; ++cell) {
    for (const CollisionVertex* v : mesh.vertexCells[SurfaceFloor][cell]) {
      ++filed;
      if (v->position == D3DXVECTOR3(10, 0, 10)) {
        EXPECT_EQ(cell, 18);
      }
      if (v->position == D3DXVECTOR3(0, 0, 0)) {
        EXPECT_EQ(cell, 0);
      }
    }
  }
  // One entry for each corner of the floor; a corner filed in a second cell would raise the count.
  EXPECT_EQ(filed, 4);
}

// Build uses up the collected triangles. A second call therefore fails just like one on a mesh
// that never collected anything, and the records of the first call remain.
TEST(CollisionMesh, BuildNeedsCollectedGeometryAndRunsOnce) {
  CCollisionMesh never;
  EXPECT_THROW(never.Build(2.5f, 2.5f), vornSDK::Common::CNullPointerException);
  EXPECT_EQ(never.countX, 0u);

  CCollisionMesh mesh = TenByTen();
  EXPECT_THROW(mesh.Build(2.5f, 2.5f), vornSDK::Common::CNullPointerException);
  EXPECT_EQ(mesh.faces.size(), 2u);
}

TEST(CollisionMesh, MeshWithoutTrianglesAnswersNothing) {
  CCollisionMesh mesh;
  // Empty geometry still counts as collected, so Build succeeds here where it would throw without
  // this call.
  mesh.SetGeometry({});
  mesh.Build(2.5f, 2.5f);
  EXPECT_EQ(mesh.countX, 1u);
  EXPECT_EQ(mesh.cellX, 2.5f);
  EXPECT_TRUE(mesh.faces.empty());
  // The grid has one cell, yet no point maps to it, so a caller must handle -1 even at the origin.
  EXPECT_EQ(mesh.GetCellIndex({0, 0, 0}), -1);
  EXPECT_EQ(mesh.GetCellIndex({1e30f, 0, -1e30f}), -1);
}

}  // namespace
