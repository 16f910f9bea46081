// The event camera: while active it moves the field loop's eye ("Camera") and
// look-at ("Target") frames, which the event manager hands it, and keeps the
// eye turned to the look-at point; the field loops then leave their own camera
// alone. Its commands run in its own queue (the dispatcher's channel 5), and
// only while it is active: commands handed to a camera that is not on yet wait.
#pragma once

#include <d3dx8.h>

#include "Event/TEventCommandQueue.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TEventCamera {
 public:
  TEventCamera() = default;
  virtual ~TEventCamera() = default;
  TEventCamera(const TEventCamera&) = delete;
  TEventCamera& operator=(const TEventCamera&) = delete;

  void Start(vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> eyeNode,
             vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> targetNode);
  // One frame; true when idle (always, while not active).
  bool Update();
  bool IsActive() const { return active; }
  void AddCommand(vornSDK::VTL::smart_ptr<TEventCommand> command) { queue.Push(std::move(command), true); }
  // A node's position is its local translation.
  void SetEye(const D3DXVECTOR3* position);
  void SetTarget(const D3DXVECTOR3* position);
  void GetEye(D3DXVECTOR3& out) const;
  void GetTarget(D3DXVECTOR3& out) const;

 private:
  static void Place(vornSDK::DX8::CFrame& node, const D3DXVECTOR3& position);

  bool active = false;
  TEventCommandQueue queue;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> eye;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> target;
};
