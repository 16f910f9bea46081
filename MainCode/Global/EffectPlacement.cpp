/*
 * Builds the two matrices that place an effect, the base from frames and the local one from an
 * offset and a direction. They are independent of each other, and the caller multiplies them.
 */
#include "Global/EffectPlacement.h"

#include <d3dx8.h>

#include <cmath>

#include "dx/dx8_3d/vornFrame.h"

namespace {

// Tests each component by itself, with the tolerance included.
bool Near(const D3DXVECTOR3& v, float x, float y, float z, float tolerance) {
  return std::fabs(v.x - x) <= tolerance && std::fabs(v.y - y) <= tolerance && std::fabs(v.z - z) <= tolerance;
}

D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
  D3DXVECTOR3 out;
  D3DXVec3Normalize(&out, &v);
  return out;
}

}  // namespace

D3DXMATRIX EffectBaseMatrix(const vornSDK::DX8::CFrame* orientation, const vornSDK::DX8::CFrame* position,
                            const vornSDK::DX8::CFrame* followed) {
  D3DXMATRIX base;
  D3DXMatrixIdentity(&base);
  if (orientation != nullptr) base = *orientation->GetWorldMatrix();
  if (position != nullptr) {
    D3DXVECTOR3 at(0, 0, 0);
    position->GetPositionRelativeTo(nullptr, at);
    base._41 = at.x, base._42 = at.y, base._43 = at.z;
  }
  // Comes last so that a followed frame overrides the position frame, while the orientation's
  // rotation stays.
  if (followed != nullptr) base._41 = base._42 = base._43 = 0.0f;
  return base;
}

D3DXMATRIX EffectLocalMatrix(const D3DXVECTOR3& offset, const D3DXVECTOR3& direction, float tolerance) {
  D3DXMATRIX local;
  D3DXMatrixIdentity(&local);
  if (!Near(offset, 0, 0, 0, tolerance)) {
    local._41 = offset.x;
    local._42 = offset.y;
    local._43 = offset.z;
  }
  if (!Near(direction, 0, 0, 1, tolerance)) {
    // Straight up or down the usual up vector would be parallel.
    D3DXVECTOR3 up(0, 1, 0);
    if (Near(direction, 0, 1, 0, tolerance)) up = D3DXVECTOR3(0, 0, 1);
    if (Near(direction, 0, -1, 0, tolerance)) up = D3DXVECTOR3(0, 0, -1);
    D3DXVECTOR3 right;
    // For direction (1, 0, 0), right becomes (0, 0, -1) and the second cross product gives (0, 1,
    // 0) as up.
    D3DXVec3Cross(&right, &up, &direction);
    right = Normalized(right);
    D3DXVECTOR3 turnedUp;
    D3DXVec3Cross(&turnedUp, &direction, &right);
    turnedUp = Normalized(turnedUp);
    local._11 = right.x, local._12 = right.y, local._13 = right.z;
    local._21 = turnedUp.x, local._22 = turnedUp.y, local._23 = turnedUp.z;
    // The length is kept, so a direction of length 2 stretches the effect twofold along its z
    // axis.
    local._31 = direction.x, local._32 = direction.y, local._33 = direction.z;
  }
  return local;
}
