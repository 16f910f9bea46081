#include "dx/dx8_3d/vornRenderQueue.h"

#include <algorithm>
#include <cmath>

#include "dx/dx8_3d/vornRenderMode.h"

namespace vornSDK::DX8 {

namespace {

// Depths that are not numbers form one class after every number.
bool DepthBefore(float a, float b, bool descending) {
  const bool aNan = std::isnan(a);
  const bool bNan = std::isnan(b);
  if (aNan || bNan) return !aNan && bNan;
  return descending ? a > b : a < b;
}

}  // namespace

CRenderRecord::CRenderRecord(uint16_t drawOrder, const D3DXVECTOR3& centre, const CCamera* camera,
                             const D3DXMATRIX* world, uint32_t subset, CMesh8* mesh)
    : drawOrder(drawOrder),
      depth(RecordDepth(centre, *world)),
      world(*world),
      subset(subset),
      camera(camera),
      mesh(mesh) {}

float RecordDepth(const D3DXVECTOR3& centre, const D3DXMATRIX& world) {
  bool identity = true;
  for (int row = 0; row < 4 && identity; ++row) {
    for (int column = 0; column < 4; ++column) {
      if (world.m[row][column] != (row == column ? 1.0f : 0.0f)) {
        identity = false;
        break;
      }
    }
  }
  if (identity) return centre.z;
  D3DXVECTOR4 moved;
  D3DXVec3Transform(&moved, &centre, &world);
  return moved.z;
}

bool RecordDepthLess(const CRenderRecord& a, const CRenderRecord& b) {
  if (a.drawOrder != b.drawOrder) return a.drawOrder < b.drawOrder;
  return DepthBefore(a.depth, b.depth, false);
}

bool RecordDepthGreater(const CRenderRecord& a, const CRenderRecord& b) {
  if (a.drawOrder != b.drawOrder) return a.drawOrder < b.drawOrder;
  return DepthBefore(a.depth, b.depth, true);
}

void SortRenderRecords(std::vector<CRenderRecord>& records, bool opaqueOrder) {
  std::sort(records.begin(), records.end(), opaqueOrder ? &RecordDepthGreater : &RecordDepthLess);
}

void CRenderMode::AddRecord(const CCamera* camera, const D3DXMATRIX* world, uint32_t subset, CMesh8* mesh) {
  records.emplace_back(camera, world, subset, mesh);
}

void CRenderMode::ClearRecords() { records.clear(); }

void CRenderMode::DrawRecords() {
  SortRenderRecords(records, opaqueOrder);
  for (const CRenderRecord& record : records) SubmitRenderRecord(record);
}

}  // namespace vornSDK::DX8
