/*
 * Gives one render mode a fresh depth range, set to the far value 1.0, and submits its records as
 * they were queued.
 */
#include "TForegroundRenderMode.h"

#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornRenderQueue.h"

TForegroundRenderMode::TForegroundRenderMode()
    : CRenderMode(false, TRUE, TRUE, TRUE, D3DCULL_NONE, FALSE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA) {}

bool TForegroundRenderMode::ApplyState() {
  IDirect3DDevice8* device = vornSDK::DX8::CD3D8::GetInstance().device.get();
  // The state block is applied only after the clear has succeeded; a missing device ends here too.
  if (device == nullptr || FAILED(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0))) return false;
  return CRenderMode::ApplyState();
}

void TForegroundRenderMode::DrawRecords() {
  for (const vornSDK::DX8::CRenderRecord& record : GetRecords()) vornSDK::DX8::SubmitRenderRecord(record);
}
