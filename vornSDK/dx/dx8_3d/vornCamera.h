// Turns a scene frame into a view: the view matrix (inverse of the frame's
// world matrix), a left-handed perspective projection, their product and the
// view frustum that CFrame::Draw culls against. Products and the frustum are
// rebuilt only when a matrix really changes.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "dx/dx8_3d/vornViewFrustum.h"

namespace vornSDK::DX8 {

class CFrame;

class CCamera {
 public:
  CCamera();

  // False (view kept) when the frame's world matrix cannot be inverted.
  bool Update(const CFrame& frame);
  // Field of view in degrees; width and height give the aspect.
  void SetPerspective(float nearDistance, float farDistance, float degrees, int32_t width, int32_t height);
  // The point on the device's viewport, or with `virtualScreen` on the
  // 640x480 sprite screen; (0, 0) when the viewport cannot be read. Points
  // behind the camera are not detected.
  D3DXVECTOR2 WorldToScreen(const D3DXVECTOR3& world, bool virtualScreen) const;

  const D3DXMATRIX& GetViewMatrix() const { return viewMatrix; }
  const D3DXMATRIX& GetCameraWorldMatrix() const { return cameraWorldMatrix; }
  const D3DXMATRIX& GetProjectionMatrix() const { return projectionMatrix; }
  const D3DXMATRIX& GetViewProjectionMatrix() const { return viewProjectionMatrix; }
  float GetFieldOfView() const { return fieldOfView; }
  float GetWidthAngle() const { return widthAngle; }
  const CViewFrustum& GetFrustum() const { return frustum; }

 private:
  void Rebuild();

  D3DXMATRIX viewMatrix;
  D3DXMATRIX cameraWorldMatrix;
  D3DXMATRIX projectionMatrix;
  D3DXMATRIX viewProjectionMatrix;
  float fieldOfView = 0.0f;
  float widthAngle = 0.0f;
  CViewFrustum frustum;
};

}  // namespace vornSDK::DX8
