#include "dx/dx8_3d/vornGeometryTolerance.h"

#include <cfloat>

namespace vornSDK::DX8 {

float GeometryTolerance = FLT_EPSILON;

namespace {
// The side from `from` to `to` keeps p on its inner side.
bool InsideOfSide(const D3DXVECTOR3& p, const D3DXVECTOR3& from, const D3DXVECTOR3& to, const D3DXVECTOR3& normal) {
  D3DXVECTOR3 side = to - from;
  D3DXVECTOR3 toPoint = p - to;
  D3DXVECTOR3 cross;
  D3DXVec3Cross(&cross, &side, &toPoint);
  return D3DXVec3Dot(&normal, &cross) > -GeometryTolerance;
}
}  // namespace

bool IsPointInTriangle(const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                       const D3DXVECTOR3& normal) {
  return InsideOfSide(p, a, b, normal) && InsideOfSide(p, b, c, normal) && InsideOfSide(p, c, a, normal);
}

}  // namespace vornSDK::DX8
