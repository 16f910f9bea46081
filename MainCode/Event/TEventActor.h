// An actor: a copy of a speaker's model shown in front of the current camera
// during a conversation, one at the left edge of the picture (side 1) and
// one at the right (side 0, mirrored, its face not). It stands in the space
// of the camera's eye node, placed again every frame, so it follows every
// camera move and shake. Its commands run in its own queue (the
// dispatcher's channel 1); while the queue is empty an idle command (if
// any) keeps its animation running. The event manager holds every actor and
// throws them away when the event ends.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <vector>

#include "Event/TEventCommandQueue.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornExtensionFrame.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

class TCharacterModel;

class TEventActor {
 public:
  static constexpr uint16_t RenderMode = 4200;
  static constexpr uint8_t FaceNode = 6;
  static constexpr uint8_t LeftSide = 1;
  static constexpr uint8_t RightSide = 0;

  // The model must have a visual node, a main mesh and a frame set.
  TEventActor(TCharacterModel* model, uint8_t side);
  virtual ~TEventActor();
  TEventActor(const TEventActor&) = delete;
  TEventActor& operator=(const TEventActor&) = delete;

  void AddCommand(vornSDK::VTL::smart_ptr<TEventCommand> command) { queue.Push(std::move(command), true); }
  void SetIdleCommand(vornSDK::VTL::smart_ptr<TEventCommand> command);
  // One frame: the queue, else the idle command; the parts and the frame set
  // follow the main mesh; the body is placed. True when the queue is idle.
  bool Update();
  // The body placed at the offset and turned to the facing in the eye
  // node's space (the current camera's; raises without one).
  void UpdatePlacement();
  void AttachTo(const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene);
  // The event ended: the actor leaves the scene.
  void Detach();

  vornSDK::DX8::CMesh8* GetMainMesh() const { return mainMesh; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetBody() const { return body; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetVisual() const { return visual; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CExtensionFrame>& GetFrameSet() const { return frameSet; }
  const std::vector<vornSDK::DX8::CMesh8*>& GetPartMeshes() const { return partMeshes; }
  uint8_t GetSide() const { return side; }

  D3DXVECTOR3 offset{0, 0, 0};
  D3DXVECTOR3 facing{0, 0, 1};
  uint8_t loopFlag = 1;

 private:
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> body;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> visual;
  vornSDK::DX8::CMesh8* mainMesh = nullptr;
  uint8_t side;
  std::vector<vornSDK::DX8::CMesh8*> partMeshes;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CExtensionFrame> frameSet;
  TEventCommandQueue queue;
  vornSDK::VTL::smart_ptr<TEventCommand> idleCommand;
};

// Builds an actor of the model on the side, files it with the event
// manager, hangs it under the event scene at its side's place and answers it
// (the manager holds the only owning reference).
TEventActor* CreateEventActor(TCharacterModel* model, uint8_t side);
