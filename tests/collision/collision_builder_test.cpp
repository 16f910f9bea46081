// Collecting triangles, settling the grid and removing hidden sides and side
// ends.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "Common/vornException.h"
#include "collision_fixtures.h"
#include "dx/dx8_3d/vornCollisionBuilder.h"

namespace {

using namespace collision_test;
using vornSDK::DX8::CCollisionMeshBuilder;
using vornSDK::DX8::CollisionGeometry;

using Flags = std::array<bool, 9>;

Flags FlagsOf(const CCollisionMeshBuilder& builder, int i) {
  D3DXVECTOR3 p0, p1, p2;
  D3DMATERIAL8 material;
  bool flags[9];
  builder.GetTriangle(i, p0, p1, p2, material, flags);
  Flags result;
  for (int k = 0; k < 9; ++k) result[k] = flags[k];
  return result;
}

void Add(CCollisionMeshBuilder& builder, const std::vector<Triangle>& triangles) {
  for (const Triangle& t : triangles) builder.AddTriangle(t.p0, t.p1, t.p2, Material());
}

TEST(CollisionBuilder, FlatQuadKeepsOuterSidesAndCornersOnce) {
  CCollisionMeshBuilder builder;
  Add(builder, FloorQuad(0, 0, 1, 1));
  builder.Build(2.5f, 2.5f);
  // The diagonal vanishes from both triangles; every corner stays with its
  // first side.
  EXPECT_EQ(FlagsOf(builder, 0), (Flags{1, 1, 1, 1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(FlagsOf(builder, 1), (Flags{0, 0, 0, 1, 0, 1, 1, 0, 0}));
}

TEST(CollisionBuilder, CornersMatchWithinTheTolerance) {
  // The second triangle's copy of the diagonal is 0.0003 off: with the game's
  // tolerance it still matches, with the initial one it does not.
  struct Case {
    float tolerance;
    bool diagonalVanishes;
  };
  for (const Case c : {Case{0.0005f, true}, Case{FLT_EPSILON, false}}) {
    SCOPED_TRACE(c.tolerance);
    ToleranceScope tolerance(c.tolerance);
    CCollisionMeshBuilder builder;
    builder.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, Material());
    builder.AddTriangle({1.0003f, 0, 0}, {0, 0, 1.0003f}, {1, 0, 1}, Material());
    builder.Build(2.5f, 2.5f);
    EXPECT_EQ(FlagsOf(builder, 0)[6], !c.diagonalVanishes);
    EXPECT_EQ(FlagsOf(builder, 1)[0], !c.diagonalVanishes);
  }
}

TEST(CollisionBuilder, StraightJointsVanish) {
  // Two quads side by side: the shared side and the joints at (1, 0, 0) and
  // (1, 0, 1), where the outer sides continue straight, leave no trace.
  CCollisionMesh mesh;
  std::vector<Triangle> strip = FloorQuad(0, 0, 1, 1);
  Append(strip, FloorQuad(1, 0, 2, 1));
  Collect(mesh, strip);
  mesh.Build(2.5f, 2.5f);
  EXPECT_EQ(mesh.edges.size(), 6u);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  for (const auto& v : mesh.vertices) EXPECT_NE(v.position.x, 1.0f);
}

struct SharedSideCase {
  const char* name;
  std::vector<Triangle> first, second;
  int survivor;  // 0: the first triangle's copy, 1: the second's
};

TEST(CollisionBuilder, SharedSideSurvivesOnceByKind) {
  const Triangle floorA{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  const Triangle wall{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};        // side (0,0,0)-(1,0,0), faces +z
  const Triangle wallB{{0, 0, 0}, {1, 0, 0}, {0, 1, -0.5f}};   // same side, leaning
  const Triangle floorB{{0, 0, 0}, {1, 0, 0}, {0, 0.3f, -1}};  // same side, sloping up toward -z
  const SharedSideCase cases[] = {
      {"floor then wall", {floorA}, {wall}, 1},
      {"wall then floor", {wall}, {floorA}, 0},
      {"wall then wall", {wall}, {wallB}, 1},
      {"floor then floor", {floorA}, {floorB}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CCollisionMeshBuilder builder;
    Add(builder, c.first);
    Add(builder, c.second);
    builder.Build(2.5f, 2.5f);
    // The shared side is (p0, p1) of the wall triangles, (p0, p2) of floorA
    // and (p0, p1) of floorB.
    auto sharedSlot = [](const Triangle& t) { return t.p1 == D3DXVECTOR3(1, 0, 0) ? 0 : 1; };
    const bool firstHas = FlagsOf(builder, 0)[3 * sharedSlot(c.first[0])];
    const bool secondHas = FlagsOf(builder, 1)[3 * sharedSlot(c.second[0])];
    EXPECT_EQ(firstHas, c.survivor == 0);
    EXPECT_EQ(secondHas, c.survivor == 1);
  }
}

TEST(CollisionBuilder, BackToBackTrianglesKeepEachSideOnce) {
  // Opposite normals make the planes differ in sign: coincident sides, not
  // twins. The floor was first and neither is a wall, so its copies stay.
  CCollisionMesh mesh;
  Collect(mesh, {{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}});
  mesh.Build(2.5f, 2.5f);
  ASSERT_EQ(mesh.faces.size(), 2u);
  EXPECT_EQ(mesh.faces[1].kind, vornSDK::DX8::SurfaceCeiling);
  ASSERT_EQ(mesh.edges.size(), 3u);
  for (const auto& e : mesh.edges) EXPECT_EQ(e.kind, vornSDK::DX8::SurfaceFloor);
  EXPECT_EQ(mesh.vertices.size(), 3u);
}

TEST(CollisionBuilder, GridSettlement) {
  struct Case {
    float extent, requested;
    std::uint32_t count;
    float cell;
  };
  ToleranceScope tolerance(0.0005f);
  const Case cases[] = {
      {10.0f, 1.0f, 11, 2.5f},        // count from the request, cell raised afterwards
      {10.0f, 2.5f, 5, 2.5f},         //
      {10.0f, 4.0f, 3, 4.0f},         //
      {3.0f, 4.0f, 1, 3.0f + 0.0005f},  // smaller than one cell: the extent plus the tolerance
      {1.0f, 4.0f, 1, 2.5f},          // ... raised to the minimum
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extent);
    SCOPED_TRACE(c.requested);
    CCollisionMeshBuilder builder;
    builder.AddTriangle({0, 0, 0}, {0, 0, c.extent}, {c.extent, 0, 0}, Material());
    builder.Build(c.requested, c.requested);
    EXPECT_EQ(builder.countX, c.count);
    EXPECT_EQ(builder.countZ, c.count);
    EXPECT_EQ(builder.cellX, c.cell);
    EXPECT_EQ(builder.cellZ, c.cell);
  }
}

TEST(CollisionBuilder, EmptyBuilderSettlesOnOneMinimumCell) {
  CCollisionMeshBuilder builder;
  builder.Build(4.0f, 4.0f);
  EXPECT_EQ(builder.countX, 1u);
  EXPECT_EQ(builder.countZ, 1u);
  EXPECT_EQ(builder.cellX, 2.5f);
  EXPECT_EQ(builder.cellZ, 2.5f);
}

TEST(CollisionBuilder, GeometryEntryReadsStridedVerticesAndMaterials) {
  struct Vertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
  };
  static_assert(sizeof(Vertex) == 24);
  const Vertex vertices[] = {{0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0}};
  const WORD indices[] = {0, 1, 2, 2, 1, 3};
  const DWORD attributes[] = {1, 0};
  const D3DMATERIAL8 materials[] = {Material(0, 0, 0, 0), Material(1, 1, 1, 1)};
  CollisionGeometry geometry;
  geometry.vertices = vertices;
  geometry.vertexCount = 4;
  geometry.indices = indices;
  geometry.triangleCount = 2;
  geometry.attributeIds = attributes;
  geometry.materials = materials;
  geometry.materialCount = 2;

  CCollisionMesh mesh;
  mesh.SetGeometry(geometry);
  mesh.Build(2.5f, 2.5f);
  ASSERT_EQ(mesh.faces.size(), 2u);
  EXPECT_EQ(mesh.faces[0].p2, D3DXVECTOR3(1, 0, 0));
  EXPECT_EQ(mesh.faces[1].p2, D3DXVECTOR3(1, 0, 1));
  EXPECT_EQ(mesh.faces[0].attributes, 0xFFu);
  EXPECT_EQ(mesh.faces[1].attributes, 0u);
}

TEST(CollisionBuilder, GeometryOutOfRangeIsRefusedWhole) {
  const float vertices[] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
  const WORD goodThenBad[] = {0, 1, 2, 0, 1, 3};
  const D3DMATERIAL8 material = Material();
  CollisionGeometry geometry;
  geometry.vertices = vertices;
  geometry.vertexStride = 12;
  geometry.vertexCount = 3;
  geometry.indices = goodThenBad;
  geometry.triangleCount = 2;
  geometry.materials = &material;
  geometry.materialCount = 1;
  CCollisionMeshBuilder builder;
  EXPECT_THROW(builder.SetGeometry(geometry), vornSDK::Common::CIndexOutOfBoundsException);
  EXPECT_EQ(builder.GetTriangleCount(), 0u);

  const DWORD badAttribute[] = {1};
  geometry.triangleCount = 1;
  geometry.attributeIds = badAttribute;
  EXPECT_THROW(builder.SetGeometry(geometry), vornSDK::Common::CIndexOutOfBoundsException);
  EXPECT_EQ(builder.GetTriangleCount(), 0u);
}

TEST(CollisionBuilder, TrianglesWithoutAreaAreLeftOut) {
  CCollisionMeshBuilder builder;
  builder.AddTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, Material());
  builder.AddTriangle({0, 0, 0}, {0, 0, 0}, {2, 0, 1}, Material());
  EXPECT_EQ(builder.GetTriangleCount(), 0u);
}

}  // namespace
