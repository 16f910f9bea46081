// The hero's pad input: the direction held on the pad or keyboard (the shared
// tracker's direction code) turned into a walking direction relative to the
// camera: up walks away from it, down toward it, left and right to its sides,
// the diagonals in between.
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
  // The walking direction of this frame's direction code, a unit vector;
  // (0, 0, 0) when none is held.
  D3DXVECTOR3 GetMoveDirection() const;

 private:
  TCharacter* owner;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> bodyNode;
  D3DXVECTOR3 cameraDirection{0.0f, 0.0f, 0.0f};
};

