// Small helpers the key classes share: degrees to radians, the effect's own
// frame, the turn matrix of an axis and an angle.
#pragma once

#include <d3dx8.h>

#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "effect/vornEffect.h"

namespace vornEffect {

// pi / 180 as a single.
inline constexpr float kDegreesToRadians = 0.017453292f;

// The effect's own frame; "null" when it has none.
inline vornSDK::DX8::CFrame& FrameOf(CEffect& effect) { return **CEffect::FrameObjectOf(effect); }

// The effect's model; "null" for an effect without one.
inline vornSDK::DX8::CMesh8& MeshOf(CEffect& effect) {
  vornSDK::DX8::CMesh8* mesh = CEffect::MeshOf(effect);
  if (mesh == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  return *mesh;
}

// The turn by `angle` radians about `axis` (normalised; a zero axis gives the
// identity).
inline D3DXMATRIX TurnMatrix(const D3DXVECTOR3& axis, float angle) {
  D3DXQUATERNION q;
  D3DXQuaternionRotationAxis(&q, &axis, angle);
  D3DXMATRIX m;
  D3DXMatrixRotationQuaternion(&m, &q);
  return m;
}

inline D3DXVECTOR3 LocalPosition(const vornSDK::DX8::CFrame& frame) {
  return D3DXVECTOR3(frame.localMatrix._41, frame.localMatrix._42, frame.localMatrix._43);
}
inline void SetLocalPosition(vornSDK::DX8::CFrame& frame, const D3DXVECTOR3& p) {
  frame.localMatrix._41 = p.x;
  frame.localMatrix._42 = p.y;
  frame.localMatrix._43 = p.z;
  frame.SetDirty();
}

// Every component within the shared tolerance of zero.
inline bool IsWithinToleranceOfZero(const D3DXVECTOR3& v) {
  const float e = vornSDK::DX8::GeometryTolerance;
  return v.x >= -e && v.x <= e && v.y >= -e && v.y <= e && v.z >= -e && v.z <= e;
}

}  // namespace vornEffect
