#include "Field/TCamera.h"

#include <cfloat>
#include <cmath>

#include "Map/TMapCollision.h"

using vornSDK::DX8::CCamera;
using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

namespace {

constexpr float DegreesPerRadian = 57.29578f;
constexpr float RadiansPerDegree = 0.01745329f;
// Shares of the smoothing: the target's glide, the goals' glide, and the step
// by which a turned eye is first tried closer.
constexpr float TargetShare = 0.15f;
constexpr float GoalShare = 1.0f / 30.0f;
constexpr float TurnStepShare = 1.0f / 15.0f;
// The target point: ahead of the hero in the ordinary update, behind it in
// free look; its rise while the eye is close starts below this distance.
constexpr float AheadOfHero = 0.5f;
constexpr float BehindHero = -0.7f;
constexpr float CloseDistance = 0.5f;
constexpr float MaxRise = 0.5f;
// The spheres that keep the target and the eye out of walls.
constexpr float UpdateTargetRadius = 0.55f;
constexpr float FreeLookTargetRadius = 1.0f;
constexpr float EyeRadius = 0.5f;
// Free look: close and a little above.
constexpr float FreeLookDistance = 1.0f;
constexpr float FreeLookElevation = 12.0f;
// The view node stands this far behind the eye, away from the target.
constexpr float ViewBehindEye = 0.4f;
constexpr float ShakeFactor = 1.3f;

const D3DXVECTOR3 Zero(0.0f, 0.0f, 0.0f);

// The horizontal part of v as a unit vector; false, `unit` untouched, when
// that part is too short to have a direction.
bool FlatUnit(const D3DXVECTOR3& v, D3DXVECTOR3* unit) {
  const float length = std::sqrt(v.x * v.x + v.z * v.z);
  if (!(length > FLT_EPSILON)) return false;
  *unit = D3DXVECTOR3(v.x / length, 0.0f, v.z / length);
  return true;
}

// The yaw of a horizontal unit vector, from +x toward +z.
float YawOf(const D3DXVECTOR3& unit) {
  const float angle = std::acos(std::fmin(1.0f, std::fmax(-1.0f, unit.x))) * DegreesPerRadian;
  return unit.z < 0.0f ? -angle : angle;
}

void PutAt(CFrame& frame, const D3DXVECTOR3& position) {
  frame.localMatrix._41 = position.x;
  frame.localMatrix._42 = position.y;
  frame.localMatrix._43 = position.z;
  frame.SetDirty();
}

// The query's sphere goes where its move ends, and the frame with it.
void ApplyMove(TCollisionQuery& query, CFrame& frame) {
  query.position += query.move;
  query.move = Zero;
  PutAt(frame, query.position);
}

}  // namespace

TCamera::TCamera(smart_ptr<CFrame> viewNode, smart_ptr<CFrame> targetNode, CCamera* viewCamera, float nearDistance,
                 float farDistance, float nearElevation, float farElevation, smart_ptr<TMapCollision> cameraWorld)
    : targetNode(std::move(targetNode)),
      viewNode(std::move(viewNode)),
      viewCamera(viewCamera),
      nearDistance(nearDistance),
      farDistance(farDistance),
      nearElevation(nearElevation),
      farElevation(farElevation),
      distance(nearDistance),
      elevation(nearElevation),
      cameraWorld(std::move(cameraWorld)) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  eye = vornSDK::DX8::CreateFrame("Camera", identity);
  // Opposite the way the hero faces.
  const D3DXMATRIX& m = this->targetNode->localMatrix;
  D3DXVECTOR3 away;
  if (FlatUnit(D3DXVECTOR3(-m._31, 0.0f, -m._33), &away)) yaw = YawOf(away);
  PlaceEye();
  FlatUnit(TargetPosition() - EyePosition(), &viewDirection);
}

float TCamera::WrapDegrees(float a, float b) {
  float v = a + b;
  while (v < -180.0f) v += 360.0f;
  while (v > 180.0f) v -= 360.0f;
  return v;
}

float TCamera::MeasureDistance() const {
  const D3DXVECTOR3 offset = TargetPosition() - EyePosition();
  return D3DXVec3Length(&offset);
}

void TCamera::MeasureYaw() {
  D3DXVECTOR3 fromTarget;
  if (FlatUnit(EyePosition() - TargetPosition(), &fromTarget)) yaw = YawOf(fromTarget);
}

void TCamera::PlaceEye() {
  const D3DXVECTOR3 pitchAxis(0.0f, 0.0f, 1.0f);
  const D3DXVECTOR3 yawAxis(0.0f, -1.0f, 0.0f);
  D3DXMATRIX pitch, turn, placement;
  D3DXMatrixRotationAxis(&pitch, &pitchAxis, elevation * RadiansPerDegree);
  D3DXMatrixRotationAxis(&turn, &yawAxis, yaw * RadiansPerDegree);
  D3DXMatrixMultiply(&placement, &pitch, &turn);
  const D3DXVECTOR3 target = TargetPosition();
  placement._41 = target.x;
  placement._42 = target.y;
  placement._43 = target.z;
  const D3DXVECTOR3 along(distance, 0.0f, 0.0f);
  D3DXVECTOR3 at;
  D3DXVec3TransformCoord(&at, &along, &placement);
  PutAt(*eye, at);
}

void TCamera::Adapt(bool smooth, bool adaptElevation, bool adaptDistance) {
  const D3DXVECTOR3 fromEye = TargetPosition() - EyePosition();
  D3DXVECTOR3 toTarget(fromEye.x, 0.0f, fromEye.z);
  D3DXVec3Normalize(&toTarget, &toTarget);
  const D3DXMATRIX& m = targetNode->localMatrix;
  D3DXVECTOR3 facing(m._31, 0.0f, m._33);
  D3DXVec3Normalize(&facing, &facing);
  // 1 with the eye straight behind the hero, -1 with the hero facing it. Float
  // error can put the dot just outside; then nothing changes.
  const float c = D3DXVec3Dot(&facing, &toTarget);
  if (!(c >= -1.0f && c <= 1.0f)) return;
  const float away = 0.5f - 0.5f * c;
  const float elevationGoal = nearElevation + (farElevation - nearElevation) * away;
  const float distanceGoal = nearDistance + (farDistance - nearDistance) * away;
  if (adaptElevation) elevation = smooth ? elevation + (elevationGoal - elevation) * GoalShare : elevationGoal;
  if (adaptDistance) distance = smooth ? distance + (distanceGoal - distance) * GoalShare : distanceGoal;
}

void TCamera::AdaptToFacing(bool smooth) { Adapt(smooth, true, true); }

void TCamera::AdaptElevation(bool smooth) { Adapt(smooth, true, false); }

void TCamera::AdaptDistance(bool smooth) { Adapt(smooth, false, true); }

void TCamera::MoveTarget(const D3DXMATRIX& target, bool smooth, float radius) {
  const float ahead = smooth ? AheadOfHero : BehindHero;
  D3DXVECTOR3 point(target._41, target._42, target._43);
  if (distance < nearDistance) {
    const float d = distance < CloseDistance ? 1.0f : distance;
    point.y += (1.0f - (d - CloseDistance) / (nearDistance - CloseDistance)) * MaxRise;
  }
  const D3DXVECTOR3 before = TargetPosition();
  const D3DXVECTOR3 goal(point.x + ahead * target._31, point.y, point.z + ahead * target._33);
  const D3DXVECTOR3 next = smooth ? before + (goal - before) * TargetShare : goal;
  targetNode->localMatrix = target;
  targetNode->SetDirty();
  // Settled at the hero's point first, then glided toward the goal.
  TCollisionQuery query = MakeCollisionQuery(point, Zero, radius);
  cameraWorld->Collide(query);
  ApplyMove(query, *targetNode);
  query.move = next - query.position;
  cameraWorld->Collide(query);
  ApplyMove(query, *targetNode);
}

void TCamera::PlaceTarget(const D3DXMATRIX& target, float radius) {
  targetNode->localMatrix = target;
  targetNode->SetDirty();
  TCollisionQuery query = MakeCollisionQuery(D3DXVECTOR3(target._41, target._42, target._43), Zero, radius);
  cameraWorld->Collide(query);
  ApplyMove(query, *targetNode);
}

bool TCamera::AvoidWalls() {
  const D3DXVECTOR3 target = TargetPosition();
  const D3DXVECTOR3 offset = EyePosition() - target;
  const float flatLength = std::sqrt(offset.x * offset.x + offset.z * offset.z);
  // The eye sits on the target: nothing to sweep, the eye stays.
  if (!(flatLength > FLT_EPSILON)) return false;
  TCollisionQuery sweep = MakeCollisionQuery(target, D3DXVECTOR3(offset.x, 0.0f, offset.z), EyeRadius);
  const bool hit = cameraWorld->TestSweep(sweep);
  const float share = std::sqrt(sweep.move.x * sweep.move.x + sweep.move.z * sweep.move.z) / flatLength;
  const float rise = sweep.move.y;
  PutAt(*eye, sweep.position + sweep.move);
  // An eye above the target: the same share of the whole offset, swept again.
  if (rise < offset.y * share) {
    TCollisionQuery slope = MakeCollisionQuery(target, offset * share, EyeRadius);
    cameraWorld->Collide(slope);
    PutAt(*eye, slope.position + slope.move);
  }
  return hit;
}

bool TCamera::SettleEye() {
  PlaceEye();
  const bool hit = AvoidWalls();
  distance = MeasureDistance();
  return hit;
}

void TCamera::TickShake() {
  ++shakeFrame;
  if (shakeFrame == shakeLength) shakeKind = 0;
}

void TCamera::Update(const D3DXMATRIX& target) {
  MoveTarget(target, true, UpdateTargetRadius);
  if (std::fabs(pendingTurn) <= FLT_EPSILON) {
    AdaptToFacing(true);
    MeasureYaw();
    SettleEye();
    return;
  }
  AdaptElevation(true);
  MeasureYaw();
  SettleEye();
  // The turned eye is tried a step closer first; when that already meets a
  // wall the shorter distance stays for this frame.
  const float step = distance * TurnStepShare;
  distance -= step;
  MeasureYaw();
  yaw = WrapDegrees(yaw, pendingTurn);
  pendingTurn = 0.0f;
  if (SettleEye()) return;
  distance += step;
  MeasureYaw();
  if (!SettleEye()) AdaptDistance(true);
}

void TCamera::UpdateFreeLook(const D3DXMATRIX& target) {
  distance = FreeLookDistance;
  elevation = FreeLookElevation;
  MoveTarget(target, false, FreeLookTargetRadius);
  yaw = WrapDegrees(yaw, pendingTurn);
  pendingTurn = 0.0f;
  PlaceEye();
}

void TCamera::ResetBehind(const D3DXMATRIX& target, float newYaw) {
  PlaceTarget(target, UpdateTargetRadius);
  yaw = newYaw;
  AdaptToFacing(true);
  SettleEye();
}

void TCamera::Turn(float degrees) { pendingTurn = WrapDegrees(pendingTurn, degrees); }

void TCamera::Follow(CFrame* space) {
  const D3DXVECTOR3 target = TargetPosition();
  D3DXVECTOR3 lookedAt = target;
  if (shakeKind == 1) {
    const float left = static_cast<float>(shakeLength - shakeFrame);
    const uint32_t lengthSquared = static_cast<uint32_t>(shakeLength) * shakeLength;
    float lift = shakeStrength * left * left / static_cast<float>(lengthSquared);
    switch (shakeFrame % 3) {
      case 1: break;
      case 2: lift = -lift; break;
      default: lift = 0.0f; break;
    }
    if (distance < nearDistance) lift *= distance / nearDistance;
    lookedAt.y += lift;
  }
  const D3DXVECTOR3 eyeAt = EyePosition();
  const D3DXVECTOR3 toTarget = lookedAt - eyeAt;
  D3DXVECTOR3 along;
  D3DXVECTOR3 flat;
  if (FlatUnit(toTarget, &flat)) {
    D3DXVec3Normalize(&along, &toTarget);
  } else {
    along = viewDirection;  // the eye sits on the target: keep looking the same way
  }
  PutAt(*viewNode, eyeAt - along * ViewBehindEye);
  viewNode->LookAt(space, lookedAt, vornSDK::DX8::LookAtAimKeepY);
  FlatUnit(target - viewNode->GetPosition(), &viewDirection);
  TickShake();
}

D3DXVECTOR3* TCamera::GetViewDirection(D3DXVECTOR3* out) const {
  if (!FlatUnit(TargetPosition() - viewNode->GetPosition(), out)) *out = viewDirection;
  return out;
}

void TCamera::GetEyePosition(D3DXVECTOR3* out) const { *out = EyePosition(); }

void TCamera::Shake(uint8_t kind, uint16_t frames, float strength, uint32_t) {
  // A length of 0 would divide by zero in every frame of the shake.
  if (frames == 0) return;
  shakeKind = kind;
  shakeLength = frames;
  shakeFrame = 0;
  shakeStrength = strength * ShakeFactor;
}
