// The third-person camera of the field loops: for now what the current-camera
// functions ask of it, its eye and target nodes and its shake.
#pragma once

#include <d3dx8math.h>

#include <cstdint>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TCamera {
 public:
  // The loop's view node and target node; the camera makes its own eye node.
  TCamera(vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> viewNode,
          vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> targetNode);

  // Starts a shake: kind and length kept, its frames counted from 0, the
  // strength taken 1.3 times. The last value is not read.
  void Shake(uint8_t kind, uint16_t frames, float strength, uint32_t unused = 0);
  // The normalised horizontal direction from the eye to the target.
  D3DXVECTOR3* GetViewDirection(D3DXVECTOR3* out) const;
  // The eye node's position.
  void GetEyePosition(D3DXVECTOR3* out) const;
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetTargetNode() const { return targetNode; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetEyeNode() const { return eye; }

  uint8_t GetShakeKind() const { return shakeKind; }
  uint16_t GetShakeFrame() const { return shakeFrame; }
  uint16_t GetShakeLength() const { return shakeLength; }
  float GetShakeStrength() const { return shakeStrength; }

 private:
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> targetNode;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> viewNode;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> eye;
  uint8_t shakeKind = 0;
  uint16_t shakeFrame = 0;
  uint16_t shakeLength = 0;
  float shakeStrength = 0.0f;
};
