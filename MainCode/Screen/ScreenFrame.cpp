#include "Screen/ScreenFrame.h"

#include "dx/dx8_3d/vornD3D8.h"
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
  vornSDK::DX8::FlushSprites();
  d3d.device->EndScene();
  d3d.Present();
}
