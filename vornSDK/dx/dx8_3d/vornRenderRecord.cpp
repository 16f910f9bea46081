/*
 * Builds a queued draw and its sort depth, fixed when the record is made, so a later change to the
 * mesh or matrix does not move it.
 */
#include "dx/dx8_3d/vornRenderRecord.h"

#include "dx/dx8_3d/vornMesh8.h"

namespace vornSDK::DX8 {

CRenderRecord::CRenderRecord(const CCamera* camera, const D3DXMATRIX* world, uint32_t subset, CMesh8* mesh)
    : CRenderRecord(mesh->subsets[subset].drawOrder, mesh->GetMeshData().sphereCentre, camera, world, subset, mesh) {}

CRenderRecord::CRenderRecord(uint16_t drawOrder, const D3DXVECTOR3& centre, const CCamera* camera,
                             const D3DXMATRIX* world, uint32_t subset, CMesh8* mesh)
    : drawOrder(drawOrder),
      depth(RecordDepth(centre, *world)),
      world(*world),
      subset(subset),
      camera(camera),
      mesh(mesh) {}

float RecordDepth(const D3DXVECTOR3& centre, const D3DXMATRIX& world) {
  // Skips the transform for unmoved meshes; otherwise a centre z of 2 under a translation of 5 in
  // z gives 7.
  if (D3DXMatrixIsIdentity(&world)) return centre.z;
  D3DXVECTOR4 moved;
  D3DXVec3Transform(&moved, &centre, &world);
  return moved.z;
}

}  // namespace vornSDK::DX8
