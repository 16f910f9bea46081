#include "Hit/THit.h"

#include <cfloat>
#include <cmath>

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornRandom.h"
#include "Global/PartialNotice.h"
#include "Status/TCharStatus.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// The node the row's selector names: 1 the owner's node, 2 to 9 its part
// (selector - 2), the parent of the owner's node otherwise.
CFrame* ChooseParent(TCharacter& owner, uint8_t selector) {
  if (selector >= 2 && selector <= 9 && owner.HasExtensionFrame()) {
    const VTL::smart_ptr<CFrame> part = owner.GetPart(static_cast<uint16_t>(selector - 2));
    if (part) return part.get();
  }
  CFrame* body = owner.GetBodyNode().get();
  if (selector == 1 || body->GetParent() == nullptr) return body;
  return body->GetParent();
}

}  // namespace

THit::THit() {
  LogPartialOnce("THit", "no target record: the hit manager tests no hits yet");
  D3DXMatrixIdentity(&transform);
}

THit::THit(const THitRecord* record, uint32_t side, TCharacter* owner, THitEffect* effect,
           const D3DXVECTOR3& pointA, const D3DXVECTOR3& pointB, float radius)
    : THit() {
  this->record = record;
  this->side = side;
  this->pointA = pointA;
  this->pointB = pointB;
  this->radius = radius;
  this->effect = effect;
  attackKind = record->attackKind;
  element = record->element;
  ownerId = owner->GetId();
  node = CreateFrame("hit", transform);
  const uint8_t selector = record->frameOverride != 0 ? record->frameOverride : record->frameSelector;
  ChooseParent(*owner, selector)->AddChild(node);
  if (owner->HasBattleMethod()) {
    if (TCharStatus* status = owner->GetBattleMethod().GetStatus()) level = status->GetLevel();
  }
  origin = owner->GetPosition();
  origin.y += owner->GetRadius();
}

void THit::Finish() {
  finished = 1;
  if (node && node->GetParent() != nullptr) node->GetParent()->RemoveChild(node.get());
}

const D3DXMATRIX* THit::UpdateTransform() {
  if (contactRecorded == 0 && node) transform = *node->GetWorldMatrix();
  return &transform;
}

D3DXVECTOR3 THit::GetCentre() const {
  if (!node) return pointA;
  const D3DXMATRIX* world = node->GetWorldMatrix();
  D3DXVECTOR3 a;
  D3DXVECTOR3 b;
  D3DXVec3TransformCoord(&a, &pointA, world);
  D3DXVec3TransformCoord(&b, &pointB, world);
  return (a + b) * 0.5f;
}

void THit::GetPushDirection(D3DXVECTOR3* out, const D3DXVECTOR3& victim) {
  const uint8_t mode = record != nullptr ? record->pushMode : 1;
  D3DXVECTOR3 push(0.0f, 0.0f, 0.0f);
  if (mode == 0 || mode == 1) {
    push = victim - GetCentre();
  } else if (mode == 2) {
    LogPartialOnce("THit::GetPushDirection", "push mode 2 pushes away from where the owner stood when it struck");
    push = victim - origin;
  }
  push.y = 0.0f;
  if (std::fabs(push.x) > FLT_EPSILON || std::fabs(push.z) > FLT_EPSILON) D3DXVec3Normalize(&push, &push);
  *out = push;
}

void THit::SetMagicAttack(TCharacter* owner, uint8_t newElement) {
  (void)owner;
  LogPartialOnce("THit::SetMagicAttack", "the element and kind change; the power figures stay as built");
  element = newElement;
  attackKind = 2;
}

void THit::RollDamageScale(TCharacter* owner) {
  (void)owner;
  powerRate = 1.0f;
  const float r = static_cast<float>(Common::GetRandom().Next() * (1.0 / 4294967296.0));
  damageScale = r < GetStatusManager()->GetHeroStatus()->GetCurrentClass().skillFactor ? 1.0f : 0.0f;
}
