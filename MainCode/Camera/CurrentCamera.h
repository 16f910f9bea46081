// The current camera: the field camera of the field loop that set it last,
// which hero, enemy, event and animation code address without holding it.
// Holding it keeps the camera alive until it is replaced or released.
#pragma once

#include <d3dx8math.h>

#include <cstdint>

#include "Field/TCamera.h"
#include "VTL/smart_ptr.h"

// The dungeon and town loops, with the camera they built. Passing the current
// camera itself changes nothing.
void SetCurrentCamera(const vornSDK::VTL::smart_ptr<TCamera>& camera);
// The last step of the shut-down.
void ReleaseCurrentCamera();
// Shakes the current camera; nothing without one (the title, for instance).
void ShakeCurrentCamera(uint8_t kind, uint16_t frames, float strength, uint32_t unused = 0);
// These four need a current camera; without one they raise
// CNullPointerException. The first two fill and answer `out`.
D3DXVECTOR3* GetCameraDirection(D3DXVECTOR3* out);
D3DXVECTOR3* GetCameraPosition(D3DXVECTOR3* out);
// The field loop's "Camera" node, in whose space the event actors stand.
vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> GetCameraEyeNode();
vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> GetCameraTarget();
// The holder itself.
const vornSDK::VTL::smart_ptr<TCamera>& GetCurrentCamera();
