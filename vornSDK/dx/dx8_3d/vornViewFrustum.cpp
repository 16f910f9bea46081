/*
 * Tests points and spheres against a view volume placed by a world matrix. Build derives the eye
 * position, the forward direction and four outward side normals, which Contains and Intersects
 * then read, so it must run again whenever the matrix or angles change. ComputeDrawDepth stands
 * apart and keeps no state.
 */
#include "dx/dx8_3d/vornViewFrustum.h"

#include <initializer_list>

namespace vornSDK::DX8 {

namespace {

constexpr float Pi = 3.1415927f;

D3DXVECTOR3 Rotated(const D3DXVECTOR3& v, const D3DXVECTOR3& axis, float angle) {
  D3DXMATRIX rotation;
  D3DXMatrixRotationAxis(&rotation, &axis, angle);
  D3DXVECTOR4 out;
  D3DXVec3Transform(&out, &v, &rotation);
  return D3DXVECTOR3(out.x, out.y, out.z);
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

void CViewFrustum::Build(float horizontalAngle, float verticalAngle, const D3DXMATRIX& world) {
  const D3DXVECTOR3 r(world.m[0][0], world.m[0][1], world.m[0][2]);
  const D3DXVECTOR3 u(world.m[1][0], world.m[1][1], world.m[1][2]);
  forward = D3DXVECTOR3(world.m[2][0], world.m[2][1], world.m[2][2]);
  origin = D3DXVECTOR3(world.m[3][0], world.m[3][1], world.m[3][2]);
  // Angles are half angles in radians, measured from forward. At 45 degrees the top normal is
  // 0.707 up and 0.707 backward. The matrix rows must have unit length, or the distances tested
  // later are scaled.
  top = Rotated(u, r, -verticalAngle);
  bottom = Rotated(u, r, verticalAngle + Pi);
  left = Rotated(r, u, Pi - horizontalAngle);
  right = Rotated(r, u, horizontalAngle);
}

bool CViewFrustum::Contains(const D3DXVECTOR3& point) const { return Intersects(point, 0.0f); }

bool CViewFrustum::Intersects(const D3DXVECTOR3& centre, float radius) const {
  const D3DXVECTOR3 d(centre.x - origin.x, centre.y - origin.y, centre.z - origin.z);
  const float s = Dot(d, forward);
  // Written negated so that a NaN distance is rejected too.
  if (!(s >= nearDistance - radius)) return false;
  if (s > farDistance + radius) return false;
  for (const D3DXVECTOR3* normal : {&left, &right, &top, &bottom}) {
    // The side planes pass through the origin, so this is the signed distance outward; a touching
    // sphere still counts.
    if (Dot(d, *normal) > radius) return false;
  }
  return true;
}

float ComputeDrawDepth(const D3DXMATRIX& world, const D3DXVECTOR3& centre) {
  bool identity = true;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      identity = identity && world.m[row][column] == (row == column ? 1.0f : 0.0f);
    }
  }
  if (identity) return centre.z;
  D3DXVECTOR4 moved;
  D3DXVec3Transform(&moved, &centre, &world);
  return moved.z;
}

}  // namespace vornSDK::DX8
