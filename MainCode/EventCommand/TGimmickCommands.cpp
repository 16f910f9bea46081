/*
 * Switches and advances the motion of an event object's mesh. Both commands fetch the mesh through
 * Mesh and choose the motion through SwitchGimmickAnimation; an object without a mesh ends either
 * command at once, so its queue is not blocked.
 */
#include "EventCommand/TGimmickCommands.h"

#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Event/TEventObject.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornMeshAnimation.h"

void SwitchGimmickAnimation(vornSDK::DX8::CMesh8& mesh, uint32_t animation) {
  const auto& motions = mesh.GetMeshData().animation;
  // The null test must come before the motion count is read.
  if (mesh.motion == animation || !motions || motions->GetMotionCount() == 0) return;
  // A motion the gimmick's list lacks has no frames to show: the gimmick keeps
  // the one it plays.
  if (animation >= motions->GetMotionCount()) {
    vornSDK::Common::WriteLogLine(vornSDK::Common::MakeString("gimmick animation: no motion %lu of %lu",
                                                              static_cast<unsigned long>(animation),
                                                              static_cast<unsigned long>(motions->GetMotionCount())));
    return;
  }
  mesh.motion = animation;
  mesh.SetFrame(0);
}

vornSDK::DX8::CMesh8* TGimmickAnimationCommand::Mesh() const {
  vornSDK::DX8::CMesh8* mesh = eventObject->GetVisualMesh();
  if (mesh == nullptr) vornSDK::Common::WriteLogLine("gimmick animation: the event object has no visual mesh");
  return mesh;
}

bool TSetGimmickAnimationCommand::Execute() {
  if (vornSDK::DX8::CMesh8* mesh = Mesh()) SwitchGimmickAnimation(*mesh, animation);
  done = true;
  return done;
}

bool TStepGimmickAnimationCommand::Step(vornSDK::DX8::CMesh8& mesh, uint32_t animation) {
  // Called on every execute, yet it rewinds at most once, since later calls find the motion
  // already set. If the list lacks the motion, the frames advanced are those of the one already
  // playing.
  SwitchGimmickAnimation(mesh, animation);
  return !mesh.NextFrame(false);
}

bool TStepGimmickAnimationCommand::Execute() {
  vornSDK::DX8::CMesh8* mesh = Mesh();
  done = mesh == nullptr || Step(*mesh, animation);
  return done;
}
