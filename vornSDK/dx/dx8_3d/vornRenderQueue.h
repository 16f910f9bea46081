// The order in which a render mode draws its records: ascending draw order,
// then depth, ascending for blended modes and descending for opaque ones. A
// depth that is not a number sorts after every number in both orders, so the
// comparison stays a strict weak order.
#pragma once

#include <vector>

#include "dx/dx8_3d/vornRenderRecord.h"

namespace vornSDK::DX8 {

bool RecordDepthLess(const CRenderRecord& a, const CRenderRecord& b);
bool RecordDepthGreater(const CRenderRecord& a, const CRenderRecord& b);

// Sorts in place (equal keys in no particular order).
void SortRenderRecords(std::vector<CRenderRecord>& records, bool opaqueOrder);

// Draws one record through its mesh's draw pass.
void SubmitRenderRecord(const CRenderRecord& record);

}  // namespace vornSDK::DX8
