// D3DX 8 helpers over vertex arrays of flexible vertex formats.
#include <d3dx8.h>

#include "d3d8_internal.h"

// Measures arrays of flexible-format vertices: the stride a format gives, and a sphere or box
// around the positions. Both bounds take their stride from the format code and step through the
// raw bytes with it, reading three floats at the start of each vertex. Results are written only on
// success, and an empty array succeeds with everything zero, even if its pointer is null or its
// format unknown.
UINT WINAPI D3DXGetFVFVertexSize(DWORD fvf) {
  platform::d3d8::FvfLayout layout = platform::d3d8::LayoutOfFvf(fvf);
  return layout.valid ? layout.stride : 0;
}

namespace {

// The position of vertex i (the first three floats of every layout).
D3DXVECTOR3 PositionAt(const BYTE* base, UINT stride, DWORD i) {
  const float* p = reinterpret_cast<const float*>(base + static_cast<size_t>(i) * stride);
  return D3DXVECTOR3(p[0], p[1], p[2]);
}

}  // namespace

HRESULT WINAPI D3DXComputeBoundingSphere(void* pointsFvf, DWORD numVertices, DWORD fvf, D3DXVECTOR3* center,
                                         float* radius) {
  UINT stride = D3DXGetFVFVertexSize(fvf);
  if (!center || !radius || (numVertices && (!pointsFvf || stride == 0))) return D3DERR_INVALIDCALL;
  const BYTE* base = static_cast<const BYTE*>(pointsFvf);
  D3DXVECTOR3 sum(0.0f, 0.0f, 0.0f);
  for (DWORD i = 0; i < numVertices; ++i) sum += PositionAt(base, stride, i);
  // The center is the mean of the positions, not that of the smallest sphere: x values 0, 0 and 3
  // give center 1 and radius 2.
  D3DXVECTOR3 c = numVertices ? sum / static_cast<float>(numVertices) : sum;
  float r = 0.0f;
  for (DWORD i = 0; i < numVertices; ++i) {
    D3DXVECTOR3 d = PositionAt(base, stride, i) - c;
    float len = D3DXVec3Length(&d);
    if (len > r) r = len;
  }
  *center = c;
  *radius = r;
  return D3D_OK;
}

HRESULT WINAPI D3DXComputeBoundingBox(void* pointsFvf, DWORD numVertices, DWORD fvf, D3DXVECTOR3* min,
                                      D3DXVECTOR3* max) {
  UINT stride = D3DXGetFVFVertexSize(fvf);
  if (!min || !max || (numVertices && (!pointsFvf || stride == 0))) return D3DERR_INVALIDCALL;
  const BYTE* base = static_cast<const BYTE*>(pointsFvf);
  D3DXVECTOR3 lo(0.0f, 0.0f, 0.0f), hi(0.0f, 0.0f, 0.0f);
  for (DWORD i = 0; i < numVertices; ++i) {
    D3DXVECTOR3 p = PositionAt(base, stride, i);
    // Starting from the first vertex keeps the origin out of the box: x values 5 and 7 give 5 to
    // 7, not 0 to 7.
    if (i == 0) {
      lo = hi = p;
    } else {
      D3DXVec3Minimize(&lo, &lo, &p);
      D3DXVec3Maximize(&hi, &hi, &p);
    }
  }
  *min = lo;
  *max = hi;
  return D3D_OK;
}
