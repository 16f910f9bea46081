// An after-image: a frozen copy of a character's model left in the scene at
// the pose the character has at that moment, tinted and fading out over 15
// frames. Every copied mesh is an instance of its own and the cloth model a
// clone, so the source keeps animating while the copy stands still.
#pragma once

#include <cstdint>
#include <list>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornExtensionFrame.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

class TCharacterModel;

class TFieldModel {
 public:
  static constexpr uint16_t Lifetime = 15;
  // The render mode and draw-order tag of after-images.
  static constexpr uint16_t RenderMode = 2100;
  static constexpr uint16_t SubsetTag = 39999;

  // Copies the source's current pose.
  explicit TFieldModel(const TCharacterModel& source);
  virtual ~TFieldModel();
  TFieldModel(const TFieldModel&) = delete;
  TFieldModel& operator=(const TFieldModel&) = delete;

  // One frame of the fade; true when it has ended and left the scene.
  bool Update();

  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetBodyNode() const { return bodyNode; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetVisualNode() const { return visualNode; }
  vornSDK::DX8::CMesh8* GetMainMesh() const { return mainMesh; }
  const std::list<vornSDK::DX8::CMesh8*>& GetCopiedMeshes() const { return copiedMeshes; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CExtensionFrame>& GetExtensionFrame() const { return extensionFrame; }
  uint16_t GetCountdown() const { return countdown; }

 private:
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> bodyNode;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> visualNode;
  vornSDK::DX8::CMesh8* mainMesh = nullptr;
  uint16_t countdown = Lifetime;
  std::list<vornSDK::DX8::CMesh8*> copiedMeshes;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CExtensionFrame> extensionFrame;
};

// Builds the after-image, hands it to the field manager, hangs it under the
// scene frame where the source's body node stands, and answers it.
vornSDK::VTL::smart_ptr<TFieldModel> CreateFieldModel(const TCharacterModel& source,
                                                      const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene);
