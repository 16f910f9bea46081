/*
 * Checks that a collision mesh can be filled from a render mesh without disturbing it. The test
 * builds a small two-pose mesh, hands it over with SetMesh, then calls Build and compares the face
 * records. Recorded Direct3D calls show which buffers were locked on the way.
 */
#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include "dx/dx8_3d/vornCollisionMesh.h"
#include "mesh_fixture.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

using CollisionFromMeshTest = meshes_test::MeshTest;

TEST_F(CollisionFromMeshTest, TakesTheFirstPoseTheIndicesAndEachFacesSubsetMaterial) {
  // A quad floor of two faces; pose 1 lies higher and must not be used.
  meshes_test::MeshParts parts;
  for (float y : {0.0f, 5.0f}) {
    parts.poses.push_back({meshes_test::Vertex(0, y, 0, 0), meshes_test::Vertex(0, y, 1, 0),
                           meshes_test::Vertex(1, y, 0, 0), meshes_test::Vertex(1, y, 1, 0)});
  }
  parts.indices = {0, 1, 2, 2, 1, 3};
  // The subsets are crossed on purpose: face 0 uses subset 1, whose ones give the bits 0xFF, and
  // face 1 uses subset 0, which gives 0. Taking the face number as the subset would swap the two
  // results.
  parts.faceSubsets = {1, 0};
  parts.subsets = {meshes_test::Subset("dull", {0, 0, 0, 0}), meshes_test::Subset("bright", {1, 1, 1, 1})};
  CMesh8 mesh = meshes_test::BuildMesh(parts);
  CMeshData* geometry = mesh.meshData;

  // Drops the calls recorded while the mesh was built, so the counts cover SetMesh and Build only.
  platform::ClearD3DCalls();
  CCollisionMesh collision;
  collision.SetMesh(mesh);
  collision.Build(2.5f, 2.5f);
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DIndexBuffer8::Lock"), 1u);
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DIndexBuffer8::Unlock"), 1u);
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DVertexBuffer8::Lock"), 0u) << "reading marks nothing for upload";
  EXPECT_EQ(mesh.meshData, geometry) << "reading takes no copy of the geometry";

  ASSERT_EQ(collision.faces.size(), 2u);
  EXPECT_EQ(collision.faces[0].p0, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(collision.faces[0].p2, D3DXVECTOR3(1, 0, 0));
  EXPECT_EQ(collision.faces[1].p2, D3DXVECTOR3(1, 0, 1));
  EXPECT_EQ(collision.faces[0].kind, SurfaceFloor);
  EXPECT_EQ(collision.faces[0].attributes, 0xFFu);
  EXPECT_EQ(collision.faces[1].attributes, 0u);

  // An empty mesh adds nothing.
  CMesh8 empty;
  CCollisionMesh none;
  none.SetMesh(empty);
  ASSERT_TRUE(none.builder);
  EXPECT_EQ(none.builder->GetTriangleCount(), 0u);
}

}  // namespace
