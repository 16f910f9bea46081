/*
 * Queues, sorts and draws the records of a render mode. During a frame AddRecord appends to the
 * mode's vector; DrawRecords then sorts that vector in place and submits it front to back.
 * ClearRecords empties it without giving up its storage.
 */
#include "dx/dx8_3d/vornRenderQueue.h"

#include <algorithm>
#include <cmath>

#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornRenderMode.h"

namespace vornSDK::DX8 {

namespace {

// Depths that are not numbers form one class after every number.
bool DepthBefore(float a, float b, bool descending) {
  const bool aNan = std::isnan(a);
  const bool bNan = std::isnan(b);
  // Plain comparisons would make a NaN equivalent to both 1 and 2 although 1 < 2, which std::sort
  // does not allow. Here 5 precedes NaN, and two NaNs tie.
  if (aNan || bNan) return !aNan && bNan;
  return descending ? a > b : a < b;
}

}  // namespace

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

void SubmitRenderRecord(const CRenderRecord& record) {
  record.mesh->drawPass->Draw(record.subset, *record.mesh, *record.camera, record.world);
}

// The record copies the matrix but keeps the two pointers, so camera and mesh must live until the
// records are cleared.
void CRenderMode::AddRecord(const CCamera* camera, const D3DXMATRIX* world, uint32_t subset, CMesh8* mesh) {
  records.emplace_back(camera, world, subset, mesh);
}

void CRenderMode::ClearRecords() { records.clear(); }

void CRenderMode::DrawRecords() {
  SortRenderRecords(records, opaqueOrder);
  for (const CRenderRecord& record : records) SubmitRenderRecord(record);
}

}  // namespace vornSDK::DX8
