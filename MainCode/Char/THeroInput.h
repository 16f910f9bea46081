// The hero's pad input: the direction held on the pad or keyboard turned into
// a walking direction relative to the camera. For now it holds the camera
// direction the field loops give it and answers no direction.
#pragma once

#include <d3dx8.h>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TCharacter;

class THeroInput {
 public:
  explicit THeroInput(TCharacter* owner);
  virtual ~THeroInput();
  THeroInput(const THeroInput&) = delete;
  THeroInput& operator=(const THeroInput&) = delete;

  // The camera's horizontal view direction, once a frame from the field loops.
  void SetCameraPosition(const D3DXVECTOR3& direction) { cameraDirection = direction; }
  const D3DXVECTOR3& GetCameraDirection() const { return cameraDirection; }
  // The walking direction of this frame; (0, 0, 0) when none is held.
  D3DXVECTOR3 GetMoveDirection() const;

 private:
  TCharacter* owner;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> bodyNode;
  D3DXVECTOR3 cameraDirection{0.0f, 0.0f, 0.0f};
};
