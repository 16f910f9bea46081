/*
 * Moves the eye and look-at frames given to Start and turns the eye to the look-at point each
 * frame. Start must come before the setters and getters, which use both frames unchecked.
 */
#include "Event/TEventCamera.h"

#include "Event/TEventManager.h"

using namespace vornSDK;

void TEventCamera::Start(VTL::smart_ptr<DX8::CFrame> eyeNode, VTL::smart_ptr<DX8::CFrame> targetNode) {
  eye = std::move(eyeNode);
  target = std::move(targetNode);
  active = true;
}

bool TEventCamera::Update() {
  if (!active) return true;
  bool idle = true;
  if (queue.HasCommands()) idle = queue.Run();
  // Read after the queue has run, so that a command's new positions already count in this frame.
  const D3DXVECTOR3 lookAt = target->GetPosition();
  eye->LookAt(GetEventManager()->GetScene().get(), lookAt, DX8::LookAtAimKeepY);
  return idle;
}

void TEventCamera::Place(DX8::CFrame& node, const D3DXVECTOR3& position) {
  node.localMatrix._41 = position.x;
  node.localMatrix._42 = position.y;
  node.localMatrix._43 = position.z;
  // The matrix was written directly, so the node must be told.
  node.SetDirty();
}

void TEventCamera::SetEye(const D3DXVECTOR3* position) { Place(*eye, *position); }
void TEventCamera::SetTarget(const D3DXVECTOR3* position) { Place(*target, *position); }
void TEventCamera::GetEye(D3DXVECTOR3& out) const { out = eye->GetPosition(); }
void TEventCamera::GetTarget(D3DXVECTOR3& out) const { out = target->GetPosition(); }
