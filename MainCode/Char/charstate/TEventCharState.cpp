/*
 * Keeps an event figure in one looping motion while gravity pulls it to the ground.
 */
#include "Char/charstate/TEventCharState.h"

#include "Char/TCharacter.h"

TEventCharState::TEventCharState(TCharacter* owner, uint32_t motion) : TCharState(owner), motion(motion) {}

void TEventCharState::Enter() {
  const vornSDK::DX8::CMesh8* mesh = *bodyMesh;
  // StartMotion goes back to frame 0, so a figure already in this motion is left to play on
  // without a jump.
  if (mesh == nullptr || mesh->motion != motion) StartMotion(motion);
}

// The hero's gravity step.
bool TEventCharState::UpdateMovement() { return Fall(TCharacter::Gravity); }

bool TEventCharState::UpdateMotion() {
  // The step's result is dropped, because returning true would ask the field to remove the figure.
  StepBodyMotion(true);
  return false;
}
