// The process-wide tolerance of geometric tests and the point-in-triangle test
// built on it.
#pragma once

#include <d3dx8.h>

namespace vornSDK::DX8 {

// Tolerance of every "matches" comparison of the geometry code. FLT_EPSILON
// until the game widens it at start-up, before any collision mesh is built.
extern float GeometryTolerance;

// a matches b: b - GeometryTolerance <= a <= b + GeometryTolerance.
inline bool Matches(float a, float b) { return b - GeometryTolerance <= a && a <= b + GeometryTolerance; }
inline bool Matches(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return Matches(a.x, b.x) && Matches(a.y, b.y) && Matches(a.z, b.z);
}

// True when p lies inside triangle a, b, c (seen along `normal`) or within the
// tolerance of its sides. p is not tested against the plane.
bool IsPointInTriangle(const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                       const D3DXVECTOR3& normal);

}  // namespace vornSDK::DX8
