/*
 * Keeps a camera's view, projection and combined matrices in step with its frame and lens
 * settings, and projects world points through them. Update and SetPerspective may come in either
 * order: each computes a fresh matrix, compares it with the stored one and calls Rebuild on a
 * difference. WorldToScreen reads the combined matrix, so it needs both to have run before its
 * result means anything.
 */
#include "dx/dx8_3d/vornCamera.h"

#include <cstring>

#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornSprite8.h"

namespace vornSDK::DX8 {

namespace {

// Exact comparison without a tolerance: the smallest drift in one float counts as a change and
// costs a rebuild.
bool SameBytes(const D3DXMATRIX& a, const D3DXMATRIX& b) { return std::memcmp(&a, &b, sizeof(D3DXMATRIX)) == 0; }

}  // namespace

CCamera::CCamera() {
  D3DXMatrixIdentity(&viewMatrix);
  D3DXMatrixIdentity(&cameraWorldMatrix);
  D3DXMatrixIdentity(&projectionMatrix);
  D3DXMatrixIdentity(&viewProjectionMatrix);
}

void CCamera::Rebuild() {
  D3DXMatrixMultiply(&viewProjectionMatrix, &viewMatrix, &projectionMatrix);
  frustum.Build(fieldOfView, widthAngle, cameraWorldMatrix);
}

bool CCamera::Update(const CFrame& frame) {
  cameraWorldMatrix = *frame.GetWorldMatrix();
  D3DXMATRIX inverse;
  if (D3DXMatrixInverse(&inverse, nullptr, &cameraWorldMatrix) == nullptr) return false;
  if (!SameBytes(inverse, viewMatrix)) {
    viewMatrix = inverse;
    Rebuild();
  }
  return true;
}

void CCamera::SetPerspective(float nearDistance, float farDistance, float degrees, int32_t width, int32_t height) {
  fieldOfView = degrees * 0.017453292f;
  widthAngle = static_cast<float>(height) * fieldOfView / static_cast<float>(width);
  // Both distances must be in place before Rebuild, since frustum.Build is handed just the angles
  // and the world matrix.
  frustum.nearDistance = nearDistance;
  frustum.farDistance = farDistance;
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, fieldOfView, static_cast<float>(width) / static_cast<float>(height),
                             nearDistance, farDistance);
  if (!SameBytes(projection, projectionMatrix)) {
    projectionMatrix = projection;
    Rebuild();
  }
}

D3DXVECTOR2 CCamera::WorldToScreen(const D3DXVECTOR3& world, bool virtualScreen) const {
  D3DXVECTOR4 p;
  D3DXVec3Transform(&p, &world, &viewProjectionMatrix);
  IDirect3DDevice8* device = CD3D8::GetInstance().device.get();
  D3DVIEWPORT8 viewport{};
  if (device == nullptr || FAILED(device->GetViewport(&viewport))) return D3DXVECTOR2(0.0f, 0.0f);
  float x = p.x;
  float y = p.y;
  if (p.w != 0.0f) {
    x = x / p.w;
    y = y / p.w;
  }
  // After the divide, visible x and y run from -1 to 1, with y pointing up while screen rows count
  // downwards, hence 1 - y. With x = 0.5 on a viewport 800 wide: (0.5 + 1) * 800 * 0.5 = 600.
  D3DXVECTOR2 screen((x + 1.0f) * static_cast<float>(viewport.Width) * 0.5f,
                     (1.0f - y) * static_cast<float>(viewport.Height) * 0.5f);
  if (virtualScreen) {
    screen.x = screen.x / GetSpriteScaleX();
    screen.y = screen.y / GetSpriteScaleY();
  }
  return screen;
}

}  // namespace vornSDK::DX8
