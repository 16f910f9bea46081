/*
 * Animates a door by rebuilding the local matrix of its visual node on each Execute. The
 * constructor picks one of four motions as a member pointer; each motion counts frames in
 * stepCounter, sets the pose through Place, and on its last frame records the door's state and
 * raises done. Execute must not be called after that, as the counter would run past the end pose.
 */
#include "EventCommand/TDoorCommand.h"

#include <cmath>

#include "Camera/CurrentCamera.h"
#include "Common/vornException.h"
#include "Event/TEventObject.h"
#include "Global/GameState.h"
#include "Sound/TSoundManager.h"
#include "dx/dx8_3d/vornFrame.h"

namespace {

// Degrees to radians as a single-precision constant.
constexpr float DegreeFactor = 0.0174532924f;

// Rows follow Direct3D's row vectors: a quarter turn takes (0, 0, 1) to (1, 0, 0).
D3DXMATRIX TurnY(float angle) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  m._11 = c;
  m._13 = -s;
  m._31 = s;
  m._33 = c;
  return m;
}

D3DXMATRIX LiftY(float y) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  m._42 = y;
  return m;
}

void PlayDoorSe(uint32_t id) {
  if (FieldStopFlag == 0) GetSoundManager()->PlaySe(id, 0, false, true);
}

}  // namespace

// The frame count is held at 1 or more because three of the motions divide by it.
TDoorCommand::TDoorCommand(TEventObject* door, uint8_t turn, float amount, uint16_t frameCount, uint8_t shake)
    : door(door), frameCount(frameCount < 1 ? 1 : frameCount), amount(amount), shake(shake) {
  const bool open = door->IsDoorOpen();
  if (turn != 0) {
    step = open ? &TDoorCommand::SwingClose : &TDoorCommand::SwingOpen;
  } else {
    step = open ? &TDoorCommand::Lower : &TDoorCommand::Raise;
  }
}

bool TDoorCommand::Execute() {
  (this->*step)();
  return done;
}

// Replaces the whole local matrix, so poses are measured from the closed position and nothing
// accumulates.
void TDoorCommand::Place(const D3DXMATRIX& matrix) {
  vornSDK::DX8::CFrame* visual = door->GetVisualNode();
  if (visual == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  visual->localMatrix = matrix;
  visual->SetDirty();
}

void TDoorCommand::Shake(uint16_t frames, float strength) const {
  if (shake != 0) ShakeCurrentCamera(1, frames, strength, 0);
}

void TDoorCommand::SwingOpen() {
  if (stepCounter == 0) {
    Shake(30, 0.02f);
    PlayDoorSe(SwingOpenSe);
    door->DisableTrigger();
  }
  const uint16_t k = ++stepCounter;
  Place(TurnY(amount / frameCount * k * DegreeFactor));
  if (k == frameCount) {
    door->SetDoorOpen(true);
    done = true;
  }
}

void TDoorCommand::SwingClose() {
  const uint16_t k = ++stepCounter;
  // Counts down to angle 0, the closed pose: 90 degrees over 30 frames stands at 60 on frame 10.
  Place(TurnY(amount / frameCount * static_cast<float>(frameCount - k) * DegreeFactor));
  if (k == frameCount) {
    Shake(10, 0.03f);
    PlayDoorSe(SwingCloseSe);
    door->EnableTrigger();
    door->SetDoorOpen(false);
    done = true;
  }
}

void TDoorCommand::Raise() {
  if (stepCounter == 0) {
    Shake(30, 0.04f);
    PlayDoorSe(RaiseSe);
    door->DisableTrigger();
  }
  const uint16_t k = ++stepCounter;
  Place(LiftY(amount / frameCount * k));
  if (k == frameCount) {
    door->SetDoorOpen(true);
    done = true;
  }
}

void TDoorCommand::Lower() {
  const uint16_t k = ++stepCounter;
  // The 0.1f is one over LowerFrames, so the two must change together; frameCount plays no part.
  // An amount of 4 gives 3.6 on frame 1 and 0 on frame 10.
  Place(LiftY(static_cast<float>(LowerFrames - k) * amount * 0.1f));
  if (k == LowerFrames) {
    door->EnableTrigger();
    Shake(10, 0.06f);
    PlayDoorSe(LowerSe);
    door->SetDoorOpen(false);
    done = true;
  }
}
