#include "Char/THeroInput.h"

#include "Char/TCharacter.h"
#include "Input/TButtonTracker.h"

namespace {

constexpr float RadiansPerDegree = 0.017453292f;

// Degrees from the camera's view, positive to its left.
bool AngleOfCode(uint8_t code, float* degrees) {
  switch (code) {
    case 1: *degrees = 0.0f; return true;
    case 2: *degrees = 180.0f; return true;
    case 4: *degrees = 90.0f; return true;
    case 5: *degrees = 45.0f; return true;
    case 6: *degrees = 135.0f; return true;
    case 8: *degrees = -90.0f; return true;
    case 9: *degrees = -45.0f; return true;
    case 10: *degrees = -135.0f; return true;
    default: return false;
  }
}

// The camera's direction turned for the code and normalised; false for a
// code that names no direction.
bool TurnForDirectionCode(uint8_t code, const D3DXVECTOR3& cameraDirection, D3DXVECTOR3* out) {
  float degrees = 0.0f;
  if (!AngleOfCode(code, &degrees)) return false;
  // Left-handed: a positive turn about the downward axis goes to the left.
  const D3DXVECTOR3 axis(0.0f, -1.0f, 0.0f);
  D3DXMATRIX turn;
  D3DXMatrixRotationAxis(&turn, &axis, degrees * RadiansPerDegree);
  D3DXVECTOR3 turned;
  D3DXVec3TransformCoord(&turned, &cameraDirection, &turn);
  D3DXVec3Normalize(out, &turned);
  return true;
}

}  // namespace

THeroInput::THeroInput(TCharacter* owner) : owner(owner), bodyNode(owner->GetBodyNode()) {}

THeroInput::~THeroInput() { bodyNode.reset(); }

D3DXVECTOR3 THeroInput::GetMoveDirection() const {
  // Stays zero when the code names no direction.
  D3DXVECTOR3 direction(0.0f, 0.0f, 0.0f);
  TurnForDirectionCode(SharedButtonTracker->direction, cameraDirection, &direction);
  return direction;
}
