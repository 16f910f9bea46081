/*
 * Tests attack volumes against an event object's sphere or box and plays out the blows that land.
 * AcceptsHit filters by the hit's row, HitCheckBody measures the shape and writes the contact
 * matrix into the hit itself, and ReceiveHit shows the effect with that matrix. SetSphere or
 * SetBox must have supplied a frame before the first body test. The frame's position is read anew
 * at each test, so the body follows its object.
 */
#include "Hit/TEventHit.h"

#include <cmath>

#include "Char/TCharacter.h"
#include "Common/vornException.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "Hit/THit.h"
#include "HitEffect/THitEffect.h"
#include "Sound/TSoundManager.h"
#include "dx/dx8_3d/vornCollisionContact.h"

using vornSDK::Common::CException;
using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

namespace {

// Spark effects chosen by the row's class byte when neither the object nor the
// row names one.
constexpr uint32_t LightSpark = 302;
constexpr uint32_t MediumSpark = 304;
constexpr uint32_t HeavySpark = 306;
// These play on the attacker instead of at the contact.
constexpr uint32_t FirstAttackerEffect = 342;
// Both ends of the range belong to it: 342 and 347 play on the attacker, 348 at the contact.
constexpr uint32_t LastAttackerEffect = 347;

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const D3DXVECTOR3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DXVECTOR3 ToWorld(const THit& hit, const D3DXVECTOR3& local) {
  // A hit without a node has its points taken as world coordinates already.
  if (!hit.node) return local;
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &local, hit.node->GetWorldMatrix());
  return out;
}

D3DXVECTOR3 WorldPosition(const CFrame& frame) {
  D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
  frame.GetPositionRelativeTo(nullptr, at);
  return at;
}

// The effect matrix of a contact: the identity moved to the point.
void PlaceContact(THit& hit, const D3DXVECTOR3* at) {
  D3DXMatrixIdentity(&hit.transform);
  if (at != nullptr) {
    hit.transform._41 = at->x;
    hit.transform._42 = at->y;
    hit.transform._43 = at->z;
  }
  // Tells THit::UpdateTransform to keep this matrix; without it the next call would overwrite the
  // contact point with the node's world matrix.
  hit.contactRecorded = 1;
}

uint8_t PlacementKind(const THit& hit) { return hit.record != nullptr ? hit.record->contactPointMode : 0; }

}  // namespace

TEventHit::TEventHit(uint32_t side, uint32_t effectId, uint16_t hitsLeft, uint8_t filterMode, uint32_t filterValue)
    : id(TCharacter::AllocateId()),
      side(side),
      hitsLeft(hitsLeft),
      filterMode(filterMode),
      filterValue(filterValue),
      effectId(effectId) {
  // Only the element mode reads the filter value as bits: 5 (binary 101) admits elements 0 and 2.
  // In the effect-hit mode the value is a row key, so the flags stay 0.
  if (filterMode == ModeElement) {
    for (uint8_t bit = 0; bit < 7; ++bit) attributeFlags[bit] = (filterValue >> bit) & 1u;
  }
}

void TEventHit::SetSphere(const smart_ptr<CFrame>& bodyFrame, float bodyRadius) {
  frame = bodyFrame;
  shape = SphereBody;
  radius = bodyRadius;
}

void TEventHit::SetBox(const smart_ptr<CFrame>& bodyFrame, const D3DXVECTOR3& size, const D3DXVECTOR3& scale) {
  frame = bodyFrame;
  shape = BoxBody;
  halfExtents = D3DXVECTOR3(size.x * 0.5f * scale.x, size.y * 0.5f * scale.y, size.z * 0.5f * scale.z);
}

bool TEventHit::AcceptsHit(const THit& hit) const {
  if (hit.record == nullptr) return false;
  // The key alone does not suffice; the row must also be marked as an effect record.
  if (filterMode == ModeEffectHit) return hit.record->effectRecord != 0 && hit.record->key == filterValue;
  if (filterMode == ModeElement) return HasAttribute(hit.record->element);
  return false;
}

bool TEventHit::HitCheckBody(THit& hit) {
  if (shape == BoxBody) return CollisionBoxCommon(hit);
  if (shape == SphereBody) return CollisionSphereCommon(hit);
  throw CException("TEventHit::HitCheckBody", __FILE__, __LINE__);
}

bool TEventHit::CollisionSphereCommon(THit& hit) {
  const D3DXVECTOR3 centre = WorldPosition(*frame);
  // Two round bodies touch when their centres are no further apart than the sum of their radii, so
  // equality counts as a touch.
  const float reach = radius + hit.radius;
  D3DXVECTOR3 blow;
  if (hit.sphere != 0) {
    blow = ToWorld(hit, hit.pointA);
    if (Distance(blow, centre) > reach) return false;
  } else {
    const D3DXVECTOR3 a = ToWorld(hit, hit.pointA);
    const D3DXVECTOR3 b = ToWorld(hit, hit.pointB);
    // For a capsule the blow point is the middle of its segment, wherever along it the touch
    // happens.
    blow = (a + b) * 0.5f;
    bool touches = false;
    // Equal world points give no direction to project on; the end point tests below then decide
    // alone.
    if (a != b) {
      D3DXVECTOR3 nearest;
      vornSDK::DX8::ClosestPointOnSegment(nearest, centre, a, b);
      touches = Distance(nearest, centre) <= reach && vornSDK::DX8::IsPointOnRay(nearest, a, b);
    }
    // The ends are tested separately, so a body beyond either end of the segment is still caught
    // by the capsule's round caps.
    if (!touches && Distance(a, centre) > reach && Distance(b, centre) > reach) return false;
  }
  switch (PlacementKind(hit)) {
    case 0: PlaceContact(hit, &centre); break;
    case 1: PlaceContact(hit, &blow); break;
    case 2: {
      const D3DXVECTOR3 between = (centre + blow) * 0.5f;
      PlaceContact(hit, &between);
      break;
    }
    default: PlaceContact(hit, nullptr); break;
  }
  return true;
}

bool TEventHit::CollisionBoxCommon(THit& hit) {
  // The face test below works from a single centre, so a capsule is refused outright.
  if (hit.sphere == 0) throw CException("TEventHit::CollisionBoxCommon", __FILE__, __LINE__);
  const D3DXVECTOR3 centre = WorldPosition(*frame);
  const D3DXVECTOR3 ball = ToWorld(hit, hit.pointA);
  const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  // Faces 0 to 2 look along the frame's axes and 3 to 5 against them. The ball misses as soon as
  // it lies further outside one face than its radius: with a half extent of 2 and a radius of 1, a
  // centre 3.5 along that axis is 1.5 outside and misses. Passing all six faces counts as a touch,
  // which near edges and corners reaches slightly beyond the exact rounded shape.
  for (uint32_t face = 0; face < 6; ++face) {
    const uint32_t axis = face % 3;
    D3DXVECTOR3 normal = frame->GetAxis(axis);
    if (face >= 3) normal = -normal;
    const D3DXVECTOR3 onFace = centre + normal * half[axis];
    if (Dot(normal, ball) - Dot(normal, onFace) > hit.radius) return false;
  }
  const uint8_t kind = PlacementKind(hit);
  PlaceContact(hit, kind == 0 ? &centre : kind == 1 ? &ball : nullptr);
  return true;
}

// The first nonzero source wins: the object's effect, then the row's. Otherwise the reaction kind
// picks a spark, so kind 4 gives 304, and kinds above 7 give 0.
uint32_t TEventHit::ChooseEffect(const THit& hit) const {
  if (effectId != 0) return effectId;
  if (hit.record == nullptr) return 0;
  if (hit.record->contactEffect != 0) return hit.record->contactEffect;
  const uint8_t kind = hit.record->reactionKind;
  if (kind <= 2) return LightSpark;
  if (kind <= 5) return MediumSpark;
  if (kind <= 7) return HeavySpark;
  return 0;
}

void TEventHit::ShowEffect(THit& hit, uint32_t effectNo) {
  if (effectNo >= FirstAttackerEffect && effectNo <= LastAttackerEffect) {
    TCharacter* attacker = GetFieldManager()->FindCharacter(hit.GetOwnerId());
    // An attacker no longer found in the field shows nothing; there is no fallback to the contact
    // point.
    if (attacker == nullptr) return;
    const smart_ptr<CFrame> part = attacker->GetPart(1);
    const D3DXVECTOR3 noOffset(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 facing(0.0f, 0.0f, -1.0f);
    PlayEventEffect(effectNo, part.get(), attacker->GetBodyNode().get(), attacker->GetBodyNode().get(), nullptr,
                    &noOffset, &facing, 1.0f, nullptr);
    return;
  }
  CreateEventEffect(THitEffect::Create(effectNo, GetEventScene().get(), nullptr, GetEventCameraFrame().get(), nullptr,
                                       hit.UpdateTransform(), 1.0f, nullptr));
}

void TEventHit::ReceiveHit(THit& hit) {
  if (hitByte != 0) return;
  if (hit.record != nullptr && hit.record->contactSound != 0) {
    GetSoundManager()->PlaySe(hit.record->contactSound, 0, false, true);
  }
  const uint32_t effectNo = ChooseEffect(hit);
  hit.UpdateTransform();
  ShowEffect(hit, effectNo);
  // A count that starts at 0 is never decremented, so such an object takes blows without limit and
  // is never marked by them. A count of 2 drops to 1 on the first blow and marks the object on the
  // second.
  if (hitsLeft != 0 && --hitsLeft == 0) hitByte = 1;
}

uint8_t TEventHit::Rearm() {
  const uint8_t was = hitByte;
  // Blows set the byte only when the count reaches 0, so what is cleared here is a mark from
  // MarkHit. An object whose last hit is used up stays struck.
  if (hitByte != 0 && hitsLeft != 0) hitByte = 0;
  return was;
}
