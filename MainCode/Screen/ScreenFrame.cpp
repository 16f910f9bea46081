/*
 * Brackets a front-end screen's drawing between BeginScreenFrame and EndScreenFrame on the shared
 * CD3D8 device, and prepares that device's fog and a screen's camera. Sprites queued between the
 * two calls are drawn at the end, over whatever the render modes drew at the start.
 */
#include "Screen/ScreenFrame.h"

#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornSprite8.h"

using vornSDK::DX8::CD3D8;

bool BeginScreenFrame() {
  CD3D8& d3d = CD3D8::GetInstance();
  if (!d3d.TestCooperativeLevel()) return false;
  d3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  if (FAILED(d3d.device->BeginScene())) return false;
  vornSDK::DX8::RenderAllModes();
  return true;
}

void EndScreenFrame() {
  CD3D8& d3d = CD3D8::GetInstance();
  // The flush has to come before EndScene, because the queued sprites can be drawn only while the
  // scene is open.
  vornSDK::DX8::FlushSprites();
  d3d.device->EndScene();
  d3d.Present();
}

void SetUpScreenCamera(vornSDK::DX8::CCamera& camera, float fieldOfView) {
  CD3D8& d3d = CD3D8::GetInstance();
  d3d.fogEnabled = false;
  d3d.fogColor = 0;
  d3d.fogStart = 20.0f;
  d3d.fogEnd = 30.0f;
  camera.SetPerspective(0.1f, 20.0f, fieldOfView, static_cast<int32_t>(d3d.GetBackBufferWidth()),
                        static_cast<int32_t>(d3d.GetBackBufferHeight()));
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> frame = vornSDK::DX8::CreateFrame("Camera", identity);
  frame->SetDirty();
  camera.Update(*frame);
}
