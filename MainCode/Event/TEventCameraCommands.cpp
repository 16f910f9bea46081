/*
 * Carries out the camera commands through the event manager, which switches the camera and passes
 * positions on. Commands that last several frames keep their progress in their own fields and
 * write both points anew each frame.
 */
#include "Event/TEventCameraCommands.h"

#include "Event/TCommandNote.h"
#include "Event/TEventManager.h"
#include "Sound/TSoundManager.h"

bool TEventCameraOnCommand::Execute() {
  GetEventManager()->EventCameraOn();
  done = true;
  return done;
}

bool TEventCameraOffCommand::Execute() {
  GetEventManager()->EventCameraOff();
  done = true;
  return done;
}

bool TSetCameraEyeCommand::Execute() {
  // IsDone also runs Execute, so the flag keeps a repeated call from placing the eye again.
  if (!done) GetEventManager()->SetEventCameraEye(position);
  done = true;
  return done;
}

bool TSetCameraTargetCommand::Execute() {
  if (!done) GetEventManager()->SetEventCameraTarget(position);
  done = true;
  return done;
}

bool TShakeCameraCommand::Execute() {
  TEventManager& manager = *GetEventManager();
  // Still equal only on the first call, so the resting positions are saved before any shaking.
  // With frames = 0 the same call saves, restores and finishes.
  if (framesLeft == frames) {
    if (seId != 0) GetSoundManager()->PlaySe(seId, 0, false, true);
    savedEye = manager.GetEventCameraEye();
    savedTarget = manager.GetEventCameraTarget();
  }
  if (done) return true;
  if (framesLeft == 0) {
    manager.SetEventCameraEye(savedEye);
    manager.SetEventCameraTarget(savedTarget);
    done = true;
    return done;
  }
  // With amplitude 1 and 6 frames the offsets are 1, -0.69, 0, 0.25, -0.11 and 0; a seventh call
  // restores the saved positions.
  float offset = amplitude * framesLeft * framesLeft / (static_cast<float>(frames) * frames);
  switch (framesLeft % 3) {
    case 1:
      offset = 0.0f;
      break;
    case 2:
      offset = -offset;
      break;
    default:
      break;
  }
  manager.SetEventCameraEye(D3DXVECTOR3(savedEye.x, savedEye.y + offset, savedEye.z));
  manager.SetEventCameraTarget(D3DXVECTOR3(savedTarget.x, savedTarget.y + offset, savedTarget.z));
  --framesLeft;
  return done;
}

bool TMoveCameraCommand::Execute() {
  TEventManager& manager = *GetEventManager();
  const D3DXVECTOR3 eye = manager.GetEventCameraEye();
  const D3DXVECTOR3 target = manager.GetEventCameraTarget();
  // Turns the destinations into steps once: from x = 0 to 10 in 5 frames gives a step of 2. The
  // constructor keeps framesLeft at 1 or more, so the division holds.
  if (started == 0) {
    const float share = 1.0f / framesLeft;
    eyeStep = (eyeStep - eye) * share;
    targetStep = (targetStep - target) * share;
    started = 1;
  }
  // The step is added to the position read this frame, so a change made by something else in
  // between shifts the end point too.
  manager.SetEventCameraEye(eye + eyeStep);
  manager.SetEventCameraTarget(target + targetStep);
  if (--framesLeft == 0) done = true;
  return done;
}

void TSetCameraEyeCommand::Describe(TCommandNote& note) const {
  note.Vector(position);
}

void TSetCameraTargetCommand::Describe(TCommandNote& note) const {
  note.Vector(position);
}

void TShakeCameraCommand::Describe(TCommandNote& note) const {
  note.Real(amplitude).Number(frames).Number(seId);
}

void TMoveCameraCommand::Describe(TCommandNote& note) const {
  // Before its first frame the steps still hold the destinations.
  note.Vector(eyeStep).Vector(targetStep).Number(framesLeft);
}
