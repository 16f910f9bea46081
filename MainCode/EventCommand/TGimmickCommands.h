// The animations of a gimmick's mesh (a lever, a shutter), run on its event
// object's background queue: the set command switches the mesh to an
// animation in one frame; the step command switches and then plays it once,
// a frame an execute, and stays on its last frame. An animation the mesh
// already plays is not restarted.
#pragma once

#include <cstdint>

#include "Event/TEventCommand.h"

class TEventObject;
namespace vornSDK::DX8 {
class CMesh8;
}  // namespace vornSDK::DX8

// Puts the mesh on frame 0 of the animation unless it plays it already or has
// none.
void SwitchGimmickAnimation(vornSDK::DX8::CMesh8& mesh, uint32_t animation);

class TGimmickAnimationCommand : public TEventCommand {
 public:
  uint32_t GetChannel() const override { return EventChannelObject; }
  TEventObject* GetEventObject() const override { return eventObject; }
  bool IsDone() override { return done; }
  uint32_t GetAnimation() const { return animation; }

 protected:
  TGimmickAnimationCommand(TEventObject* eventObject, uint32_t animation)
      : eventObject(eventObject), animation(animation) {}
  // The object's visual mesh; null (logged) for an object without one.
  vornSDK::DX8::CMesh8* Mesh() const;

  TEventObject* eventObject;
  uint32_t animation;
};

class TSetGimmickAnimationCommand : public TGimmickAnimationCommand {
 public:
  TSetGimmickAnimationCommand(TEventObject* eventObject, uint32_t animation)
      : TGimmickAnimationCommand(eventObject, animation) {}
  bool Execute() override;
};

class TStepGimmickAnimationCommand : public TGimmickAnimationCommand {
 public:
  TStepGimmickAnimationCommand(TEventObject* eventObject, uint32_t animation)
      : TGimmickAnimationCommand(eventObject, animation) {}
  bool Execute() override;
  // One execute on the mesh: switch, then a frame on; true once the last
  // frame is reached.
  static bool Step(vornSDK::DX8::CMesh8& mesh, uint32_t animation);
};
