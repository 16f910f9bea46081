#include "dx/dx8_3d/vornRenderRecord.h"

#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornRenderQueue.h"

namespace vornSDK::DX8 {

CRenderRecord::CRenderRecord(const CCamera* camera, const D3DXMATRIX* world, uint32_t subset, CMesh8* mesh)
    : CRenderRecord(mesh->subsets[subset].drawOrder, mesh->GetMeshData().sphereCentre, camera, world, subset, mesh) {}

void SubmitRenderRecord(const CRenderRecord& record) {
  record.mesh->drawPass->Draw(record.subset, *record.mesh, *record.camera, record.world);
}

}  // namespace vornSDK::DX8
