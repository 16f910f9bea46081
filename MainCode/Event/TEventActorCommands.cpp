/*
 * Carries out the actor commands on an actor's main mesh, loop flag and offset. The actor's own
 * Update runs them and afterwards brings the other parts and the body into line, so nothing here
 * touches those.
 */
#include "Event/TEventActorCommands.h"

#include "Event/TCommandNote.h"
#include "Event/TEventActor.h"
#include "dx/dx8_3d/vornMesh8.h"

namespace {

bool HasMotions(const vornSDK::DX8::CMesh8& mesh) {
  const auto& animation = mesh.GetMeshData().animation;
  return animation && animation->GetMotionCount() > 0;
}

}  // namespace

// A pass ends when NextFrame answers false. With passes = 3 the first two ends raise passesDone to
// 2, and the third sets done.
bool TActorMotionCommand::Execute() {
  vornSDK::DX8::CMesh8& mesh = *actor->GetMainMesh();
  actor->loopFlag = loop;
  if (mesh.motion != motion && HasMotions(mesh)) {
    mesh.motion = motion;
    mesh.SetFrame(0);
  }
  if (passesDone + 1 < passes) {
    if (!mesh.NextFrame(loop != 0)) ++passesDone;
    return done;
  }
  if (!mesh.NextFrame(loop != 0)) done = true;
  return done;
}

bool TActorAnimateCommand::Execute() {
  actor->GetMainMesh()->NextFrame(actor->loopFlag != 0);
  return done;
}

bool TActorSetMotionCommand::Execute() {
  vornSDK::DX8::CMesh8& mesh = *actor->GetMainMesh();
  if (HasMotions(mesh)) {
    mesh.motion = motion;
    mesh.SetFrame(0);
  }
  actor->loopFlag = loop;
  done = true;
  return done;
}

// framesLeft runs from 20 to 1, so the factors add up to 210 and 210 * Unit is 2.3. Sliding in
// begins with 20 units and ends with 1; sliding out uses 21 - n and goes from 1 to 20.
bool TActorSlideCommand::Execute() {
  const bool left = actor->GetSide() == TEventActor::LeftSide;
  float& x = actor->offset.x;
  const float n = framesLeft;
  if (slideIn != 0) {
    x = left ? x + n * Unit : x - n * Unit;
  } else {
    x = left ? x - (21.0f - n) * Unit : x + (21.0f - n) * Unit;
  }
  if (framesLeft != 0 && --framesLeft == 0) done = true;
  actor->GetMainMesh()->NextFrame(true);
  return done;
}

void TActorMotionCommand::Describe(TCommandNote& note) const {
  note.Actor(actor).Number(motion).Number(passes).Number(loop);
}

void TActorAnimateCommand::Describe(TCommandNote& note) const {
  note.Actor(actor);
}

void TActorSetMotionCommand::Describe(TCommandNote& note) const {
  note.Actor(actor).Number(motion).Number(loop);
}

void TActorSlideCommand::Describe(TCommandNote& note) const {
  note.Actor(actor).Number(slideIn);
}
