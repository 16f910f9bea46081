// A short-lived object of a dungeon field that the map's object manager keeps
// for the current visit: one node named "particle" at its start position,
// turned to the camera when attached, run once a frame until it answers that
// it has ended.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

class TParticleObject {
 public:
  TParticleObject(const D3DXVECTOR3& start, uint32_t characterId);
  virtual ~TParticleObject() = default;
  TParticleObject(const TParticleObject&) = delete;
  TParticleObject& operator=(const TParticleObject&) = delete;

  // True when the object has ended.
  virtual bool Update() = 0;
  virtual void Detach();
  // Hangs the node under the scene frame, facing the camera, scaled by 0.1.
  virtual void Attach(const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene,
                      const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& camera);

  D3DXVECTOR3 GetPosition() const { return particleNode->GetPosition(); }
  uint32_t GetCharacterId() const { return characterId; }
  uint32_t GetAge() const { return age; }
  const D3DXVECTOR3& GetVelocity() const { return velocity; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetNode() const { return particleNode; }

 protected:
  uint32_t characterId;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> cameraFrame;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> particleNode;
  vornSDK::DX8::CMesh8* mesh = nullptr;
  D3DXVECTOR3 velocity{0, 0, 0};
  uint32_t age = 0;
};
