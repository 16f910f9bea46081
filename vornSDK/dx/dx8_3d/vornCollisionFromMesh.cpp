// Collision geometry taken from a drawable mesh. Kept apart from the rest of
// the collision code, which needs nothing of the meshes.
#include <vector>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornCollisionBuilder.h"
#include "dx/dx8_3d/vornCollisionMesh.h"
#include "dx/dx8_3d/vornMesh8.h"

namespace vornSDK::DX8 {

void CCollisionMeshBuilder::SetMesh(CMesh8& mesh) {
  const CMeshData& data = mesh.GetMeshData();
  if (!data.poses || data.faceCount == 0) return;
  if (!data.indexBuffer || !data.subsetIndices) VORN_THROW(Common::CNullPointerException, "null");

  const CMeshPoseBuffer& poses = *data.poses;
  const BYTE* vertices = poses.GetPose(poses.FirstKeptPose());

  std::vector<D3DMATERIAL8> materials;
  materials.reserve(mesh.subsets.size());
  for (const CMeshSubset& subset : mesh.subsets) materials.push_back(subset.material);

  BYTE* indices = nullptr;
  if (FAILED(data.indexBuffer->Lock(0, 0, &indices, D3DLOCK_READONLY))) {
    VORN_THROW(Common::CRuntimeException, "CCollisionMeshBuilder::SetMesh Lock");
  }
  CollisionGeometry geometry;
  geometry.vertices = vertices;
  geometry.vertexStride = poses.GetVertexSize();
  geometry.vertexCount = poses.GetVertexCount();
  geometry.indices = reinterpret_cast<const WORD*>(indices);
  geometry.triangleCount = data.faceCount;
  geometry.attributeIds = reinterpret_cast<const DWORD*>(data.subsetIndices->faceSubsets.get());
  geometry.materials = materials.data();
  geometry.materialCount = materials.size();
  try {
    SetGeometry(geometry);
  } catch (...) {
    mesh.UnlockIndices(false);
    throw;
  }
  // Ends the read without rebuilding the mesh's draw data.
  mesh.UnlockIndices(false);
}

void CCollisionMesh::SetMesh(CMesh8& mesh) { Collecting().SetMesh(mesh); }

}  // namespace vornSDK::DX8
