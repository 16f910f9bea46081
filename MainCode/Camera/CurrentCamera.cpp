/*
 * Keeps one shared camera handle and passes each request on to it. SetCurrentCamera has to come
 * before the direction, position and node getters, which go straight through the handle, while a
 * shake tests it first and is dropped if it is empty.
 */
#include "Camera/CurrentCamera.h"

namespace {
vornSDK::VTL::smart_ptr<TCamera> currentCamera;
}

void SetCurrentCamera(const vornSDK::VTL::smart_ptr<TCamera>& camera) {
  // Compares the handles' addresses, not the cameras: it catches the reference that
  // GetCurrentCamera gives out.
  if (&camera == &currentCamera) return;
  currentCamera = camera;
}

void ReleaseCurrentCamera() { currentCamera.reset(); }

void ShakeCurrentCamera(uint8_t kind, uint16_t frames, float strength, uint32_t unused) {
  if (currentCamera) currentCamera->Shake(kind, frames, strength, unused);
}

D3DXVECTOR3* GetCameraDirection(D3DXVECTOR3* out) { return currentCamera->GetViewDirection(out); }

D3DXVECTOR3* GetCameraPosition(D3DXVECTOR3* out) {
  currentCamera->GetEyePosition(out);
  return out;
}

vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> GetCameraEyeNode() { return currentCamera->GetViewNode(); }

vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> GetCameraTarget() { return currentCamera->GetTargetNode(); }

const vornSDK::VTL::smart_ptr<TCamera>& GetCurrentCamera() { return currentCamera; }
