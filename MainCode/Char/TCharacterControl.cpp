/*
 * Steps a character's motion and turns its body. StepMotion starts the frame's displacement
 * afresh, adds the fall, runs the keys and advances the mesh; TurnToward works out a gradual turn
 * and applies it through SetDirection. The controller works on the owner's own displacement,
 * velocity and body node, so its results are at once visible to the character.
 */
#include "Char/TCharacterControl.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

constexpr float DegreesPerRadian = 57.2957763671875f;
constexpr float RadiansPerDegree = 0.01745329238474369f;

bool IsNearZero(const D3DXVECTOR3& v) {
  return std::fabs(v.x) <= FLT_EPSILON && std::fabs(v.y) <= FLT_EPSILON && std::fabs(v.z) <= FLT_EPSILON;
}

// The unit vector, or zero for the zero vector.
D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
  D3DXVECTOR3 unit;
  D3DXVec3Normalize(&unit, &v);
  return unit;
}

// The arc cosine cannot tell left from right, so the sign comes from x: facing +z is 0, +x is -90
// and -x is 90. The clamp keeps rounding just past 1 from giving a NaN.
float AngleOf(float z, bool positiveX) {
  const float angle = std::acos(std::clamp(z, -1.0f, 1.0f)) * DegreesPerRadian;
  return positiveX ? -angle : angle;
}

}  // namespace

float WrapDegrees(float degrees) {
  while (degrees < -180.0f) degrees += 360.0f;
  while (degrees > 180.0f) degrees -= 360.0f;
  return degrees;
}

float FacingAngle(const D3DXVECTOR3& facing) { return AngleOf(facing.z, facing.x > 0.0f); }

TCharacterControl::TCharacterControl(TCharacter* owner)
    : owner(owner), bodyNode(owner->GetBodyNode()), mainMesh(owner->GetMainMeshLink()) {}

TCharacterControl::~TCharacterControl() { bodyNode.reset(); }

void TCharacterControl::SetMotion(uint32_t motion) {
  CMesh8* mesh = *mainMesh;
  // Asking for the motion already running does not restart it.
  if (mesh == nullptr || mesh->motion == motion) return;
  const auto& animation = mesh->GetMeshData().animation;
  if (!animation || animation->GetMotionCount() == 0) return;
  mesh->motion = motion;
  mesh->SetFrame(0);
}

bool TCharacterControl::StepMotion(bool loop) {
  D3DXVECTOR3& displacement = *owner->GetDisplacement();
  D3DXVECTOR3& velocity = *owner->GetVelocity();
  // Zeroed before the fall and the keys, so any movement they add belongs to this frame alone.
  displacement = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  if (owner->GetCollisionQuery()->hitFloor != 0) {
    velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  } else {
    // Speed builds up while in the air: 0.02, 0.04 and 0.06 in the first three frames, a fall of
    // 0.12 in all.
    velocity.y -= TCharacter::Gravity;
    owner->Move(velocity);
  }
  owner->ApplyAnimationKeys();
  CMesh8* mesh = *mainMesh;
  if (mesh == nullptr) return false;
  // Keys and cloth use the current frame; the mesh advances only afterwards.
  if (owner->HasExtensionFrame()) PoseFromMainMesh(*owner->GetExtensionFrame(), *mesh);
  return mesh->NextFrame(loop);
}

D3DXVECTOR3 TCharacterControl::TurnToward(const D3DXVECTOR3* direction, bool apply, float rate) {
  const D3DXVECTOR3 target = Normalized(D3DXVECTOR3(direction->x, 0.0f, direction->z));
  // A direction without a horizontal part turns nothing, even with apply set.
  if (IsNearZero(target)) return D3DXVECTOR3(0.0f, 0.0f, 1.0f);
  const float current = FacingAngle(-bodyNode->GetAxis(FrameAxisZ));
  const float wanted = AngleOf(target.z, direction->x > 0.0f);
  // Covers a share of the remaining angle, an eighth at rate 1. The inner wrap picks the short way
  // round: from 170 to -170 the difference of -340 becomes 20, and the step of 2.5 gives 172.5.
  // The rate must not be 0.
  const float angle = WrapDegrees(current + WrapDegrees(wanted - current) / (rate * 8.0f));
  D3DXMATRIX turn;
  // The axis points down to match the sign of FacingAngle: -90 turns +z to +x.
  const D3DXVECTOR3 axis(0.0f, -1.0f, 0.0f);
  D3DXMatrixRotationAxis(&turn, &axis, angle * RadiansPerDegree);
  const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
  D3DXVECTOR3 facing;
  D3DXVec3TransformNormal(&facing, &forward, &turn);
  facing = Normalized(facing);
  if (apply) SetDirection(facing);
  return facing;
}

void TCharacterControl::SetDirection(D3DXVECTOR3 direction) {
  const D3DXVECTOR3 d = Normalized(direction);
  if (IsNearZero(d)) return;
  // The body faces along its negated z axis.
  const D3DXVECTOR3 z = -d;
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXVECTOR3 x;
  D3DXVec3Cross(&x, &up, &z);
  // A vertical direction leaves no x axis: the orientation stays.
  if (IsNearZero(x)) return;
  x = Normalized(x);
  D3DXVECTOR3 y;
  D3DXVec3Cross(&y, &z, &x);
  y = Normalized(y);
  D3DXMATRIX& m = bodyNode->localMatrix;
  // Replaces the rotation rows with unit axes, which also drops any scale in them; the position in
  // the fourth row stays.
  const D3DXVECTOR3* rows[3] = {&x, &y, &z};
  for (int r = 0; r < 3; ++r) {
    m.m[r][0] = rows[r]->x;
    m.m[r][1] = rows[r]->y;
    m.m[r][2] = rows[r]->z;
    m.m[r][3] = 0.0f;
  }
  m._44 = 1.0f;
  bodyNode->SetDirty();
}
