/*
 * Joins two nodes handed in by the caller with an eye node made here, and works out position and
 * direction from their world matrices at each call, so nothing has to be refreshed. Shake only
 * stores its figures for the getters.
 */
#include "Camera/TCamera.h"

#include "Global/PartialNotice.h"

using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

TCamera::TCamera(smart_ptr<CFrame> view, smart_ptr<CFrame> target) : targetNode(target), viewNode(view) {
  LogPartialOnce("TCamera", "the camera does not follow, turn or avoid walls yet");
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // The eye starts at identity, not at the view node's place.
  eye = vornSDK::DX8::CreateFrame("Camera", identity);
}

void TCamera::Shake(uint8_t kind, uint16_t frames, float strength, uint32_t) {
  shakeKind = kind;
  shakeLength = frames;
  shakeFrame = 0;
  shakeStrength = strength * 1.3f;
}

D3DXVECTOR3* TCamera::GetViewDirection(D3DXVECTOR3* out) const {
  const D3DXMATRIX* eyeWorld = eye->GetWorldMatrix();
  const D3DXMATRIX* targetWorld = targetNode->GetWorldMatrix();
  // Height is left out: an eye at (0, 5, 0) and a target at (3, 1, 4) give (3, 0, 4), normalised
  // to (0.6, 0, 0.8).
  const D3DXVECTOR3 horizontal(targetWorld->_41 - eyeWorld->_41, 0.0f, targetWorld->_43 - eyeWorld->_43);
  D3DXVec3Normalize(out, &horizontal);
  return out;
}

void TCamera::GetEyePosition(D3DXVECTOR3* out) const {
  const D3DXMATRIX* world = eye->GetWorldMatrix();
  *out = D3DXVECTOR3(world->_41, world->_42, world->_43);
}
