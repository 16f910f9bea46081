/*
 * Carries one attack volume, a sphere or a capsule, from creation through contact to its push and
 * damage values. Both constructors read a row, hang a node under a model or effect frame and
 * derive the power from the attacker's status or from a level; the volume then moves with that
 * frame. The Test methods hand over to the target record, while CheckContact measures a
 * character's hit spheres and stores the contact point in the transform, which UpdateTransform
 * keeps from then on. Finish detaches the node and ends the testing.
 */
#include "Hit/THit.h"

#include <cfloat>
#include <cmath>

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornException.h"
#include "Common/vornRandom.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "Hit/TEventHit.h"
#include "Hit/THitTarget.h"
#include "HitEffect/THitEffect.h"
#include "Map/TMapCollision.h"
#include "Sound/TSoundManager.h"
#include "Status/TCharStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornCollisionQuery.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// The source the construction errors name, and their lines.
constexpr const char* HitSource = "MainCode\\Hit\\THit";
constexpr long SelectorLine = 79;
constexpr long OverrideLine = 105;
constexpr long AttackKindLine = 143;
constexpr long EffectSelectorLine = 266;
constexpr long EffectOverrideLine = 276;

// Names the effect's own frame and is also the highest selector a row may hold.
constexpr uint8_t CarrierSelector = 10;
constexpr uint32_t MagicPowerPassive = 32;
constexpr float EffectSoundReach = 6.0f;
constexpr uint8_t WallLayerLimit = 1;
constexpr int FirstFamily = 12;

[[noreturn]] void ThrowAddHitError(long line) { throw Common::CException("AddHitError", HitSource, line); }

// Shared by both constructors and raised before use, so the first hit gets serial 1.
uint32_t hitSerialCounter = 0;

bool SamePoint(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  // The tolerance is applied per component; a pair of points within it makes the hit a sphere.
  auto near = [](float x, float y) { return y >= x - FLT_EPSILON && y <= x + FLT_EPSILON; };
  return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

// The squared distance from s to the segment a + t (b - a), t in [0, 1]; the
// segment's direction and squared length are given.
float SquaredDistanceToSegment(const D3DXVECTOR3& s, const D3DXVECTOR3& a, const D3DXVECTOR3& ab, float length2) {
  const float ax = s.x - a.x;
  const float ay = s.y - a.y;
  const float az = s.z - a.z;
  float t = 0.0f;
  // A zero length, as spheres have, leaves t at 0 and measures to point a, which also avoids
  // dividing by zero.
  if (length2 > 0.0f) {
    t = (ax * ab.x + ay * ab.y + az * ab.z) / length2;
    // Clamping keeps the nearest point on the segment. With a at the origin, ab = (4, 0, 0) and s
    // = (6, 3, 0), t is 24 / 16 = 1.5 and becomes 1; the squared distance is 4 + 9 = 13.
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
  }
  const float dx = ax - ab.x * t;
  const float dy = ay - ab.y * t;
  const float dz = az - ab.z * t;
  return dx * dx + dy * dy + dz * dz;
}

// The parent a selector names; a missing model part raises "null".
CFrame* ChooseParent(TCharacter& owner, THitEffect* effect, uint8_t selector) {
  if (selector == 0) {
    CFrame* body = owner.GetBodyNode().get();
    return body->GetParent() != nullptr ? body->GetParent() : body;
  }
  if (selector == 1) return owner.GetBodyNode().get();
  // Selectors 2 to 9 map to model parts 0 to 7.
  if (selector <= 9) {
    if (!owner.HasExtensionFrame()) VORN_THROW(Common::CNullPointerException, "null");
    return owner.GetPart(static_cast<uint16_t>(selector - 2)).operator->();
  }
  if (effect == nullptr || effect->GetFrameObject() == nullptr) VORN_THROW(Common::CNullPointerException, "null");
  return effect->GetFrameObject();
}

void PlaySwing(uint32_t sound) { GetSoundManager()->PlaySe(sound, 0, false, true); }

}  // namespace

float PowerRateOf(double numerator, int16_t basePower) {
  // Guards the division: a base power of 0 or less gives the neutral rate 1. Otherwise a numerator
  // of 60 over a base of 120 gives 0.5.
  if (basePower <= 0) return 1.0f;
  return static_cast<float>(numerator / static_cast<double>(basePower));
}

THit::THit() { D3DXMatrixIdentity(&transform); }

THit::~THit() = default;

THit::THit(const THitRecord* record, uint32_t side, TCharacter* owner, THitEffect* effect, const D3DXVECTOR3& pointA,
           const D3DXVECTOR3& pointB, float radius)
    : THit() {
  this->record = record;
  this->side = side;
  // The delegated default constructor has already made the matrix an identity, so the node starts
  // without an offset of its own.
  node = CreateFrame("hit", transform);
  sphere = SamePoint(pointA, pointB) ? 1 : 0;
  this->pointA = pointA;
  this->pointB = pointB;
  this->radius = radius;
  attackKind = record->attackKind;
  element = record->element;
  ownerId = owner->GetId();
  this->effect = effect;
  serial = ++hitSerialCounter;
  if (record->swingSound != 0) PlaySwing(record->swingSound);

  if (record->frameSelector > CarrierSelector) ThrowAddHitError(SelectorLine);
  CFrame* parent = ChooseParent(*owner, effect, record->frameSelector);
  // Zero means no override, so an override cannot name selector 0. The first selector is resolved
  // even when it is replaced, so its frame has to exist too.
  if (record->frameOverride != 0) {
    if (record->frameOverride > CarrierSelector) ThrowAddHitError(OverrideLine);
    parent = ChooseParent(*owner, effect, record->frameOverride);
  }
  Attach(parent);

  TCharStatus& status = *owner->GetBattleMethod().GetStatus();
  level = status.GetLevel();
  // Base power is an attack value and the rate relates 1.5 times the matching attribute to it.
  // Kind 2 averages both pairs: attacks 31 and 20 give 25.5, cut to 25, and Con 10 with Dex 14
  // gives 24 x 0.75 = 18, so the rate is 0.72.
  switch (attackKind) {
    case 0:
      basePower = status.GetPhysicalAttack();
      powerRate = PowerRateOf(status.GetDex() * 1.5, basePower);
      break;
    case 1:
      basePower = status.GetMagicAttack();
      powerRate = PowerRateOf(status.GetCon() * 1.5, basePower);
      break;
    case 2:
      basePower = static_cast<int16_t>(std::trunc((status.GetMagicAttack() + status.GetPhysicalAttack()) * 0.5));
      powerRate = PowerRateOf((status.GetCon() + status.GetDex()) * 0.75, basePower);
      break;
    default:
      ThrowAddHitError(AttackKindLine);
  }
  // Element 0 is neutral; the others read the attack rate five places on, so element 3 reads rate
  // 8.
  elementMultiplier = element == 0 ? 1.0f : status.GetElementAttackRate(static_cast<uint16_t>(element + 5));
  // The six family rates are read from consecutive status indices, 12 to 17.
  for (int f = 0; f < 6; ++f) familyRates[f] = status.GetFamilyRate(static_cast<uint16_t>(FirstFamily + f));
  // The target record gets the side of the owner's battle method, not the side passed to this
  // constructor.
  const int32_t targetSide = record->anySide == 1 ? -1 : static_cast<int32_t>(owner->GetBattleMethod().GetSide());
  targetRecord = VTL::smart_ptr<THitTarget>(
      new THitTarget(targetSide, record->contacts, record->rehitInterval, record->unlimited == 1 ? 1 : 0));
  origin = owner->GetPosition();
  origin.y += owner->GetRadius();
}

THit::THit(const THitRecord* record, uint32_t level, THitEffect* effect) : THit() {
  this->record = record;
  side = EffectSide;
  node = CreateFrame("hit", transform);
  sphere = SamePoint(record->pointA, record->pointB) ? 1 : 0;
  pointA = record->pointA;
  pointB = record->pointB;
  radius = record->radius;
  attackKind = record->attackKind;
  element = record->element;
  this->level = level;
  this->effect = effect;
  serial = ++hitSerialCounter;

  // With no owning character there are no model parts to choose from, so the row must name the
  // effect's frame and hold no override.
  if (record->frameSelector != CarrierSelector) ThrowAddHitError(EffectSelectorLine);
  if (record->frameOverride != 0) ThrowAddHitError(EffectOverrideLine);
  if (effect == nullptr || effect->GetFrameObject() == nullptr) VORN_THROW(Common::CNullPointerException, "null");
  Attach(effect->GetFrameObject());

  if (record->swingSound != 0) {
    const TCharacter* hero = GetEventHero();
    if (hero != nullptr) {
      // The node has to be attached by now, since its world matrix supplies the position that is
      // compared with the hero's.
      const D3DXMATRIX* world = node->GetWorldMatrix();
      const D3DXVECTOR3 at(world->_41, world->_42, world->_43);
      const D3DXVECTOR3 gap = at - hero->GetPosition();
      if (D3DXVec3Length(&gap) < EffectSoundReach) PlaySwing(record->swingSound);
    }
  }

  // L x (L + 20) in 32-bit integers, the rest in floating point.
  const uint32_t square = level * (level + 20);
  // Level 10 gives 10 x 30 = 300, then 2 x (24.7 x 0.75 + 0.06 x 300) = 73.05, cut to 73. The
  // factors are widened from float; double literals in their place could shift a result across a
  // whole number.
  const double power = 2.0 * ((static_cast<double>(0.37f) * level + 21.0) * 0.75 +
                              static_cast<double>(0.06f) * static_cast<double>(square));
  basePower = static_cast<int16_t>(std::trunc(power));
  const int32_t targetSide = record->anySide == 1 ? -1 : static_cast<int32_t>(EffectSide);
  targetRecord = VTL::smart_ptr<THitTarget>(
      new THitTarget(targetSide, record->contacts, record->rehitInterval, record->unlimited == 1 ? 1 : 0));
}

void THit::Attach(CFrame* parent) {
  // The member pointer keeps the node alive while it has no parent.
  if (node->GetParent() != nullptr) node->GetParent()->RemoveChild(node.get());
  node->SetDirty();
  parent->AddChild(node);
}

bool THit::Update() {
  // A finished hit no longer ticks its target record, and the answer stays true from then on.
  if (finished == 0 && targetRecord) targetRecord->Tick();
  return finished != 0;
}

bool THit::TestCharacter(TCharacter& character) {
  // A default-constructed hit has no target record and so strikes nothing.
  if (finished != 0 || !targetRecord) return false;
  return targetRecord->TestCharacter(*this, character);
}

bool THit::TestEventHit(TEventHit& eventHit, bool skipBodyTest) {
  if (finished != 0 || !targetRecord) return false;
  return targetRecord->TestEventHit(*this, eventHit, skipBodyTest);
}

void THit::WorldPoints(D3DXVECTOR3& a, D3DXVECTOR3& b) const {
  if (!node) {
    a = pointA;
    b = pointB;
    return;
  }
  const D3DXMATRIX* world = node->GetWorldMatrix();
  D3DXVec3TransformCoord(&a, &pointA, world);
  D3DXVec3TransformCoord(&b, &pointB, world);
}

D3DXVECTOR3 THit::GetCentre() const {
  D3DXVECTOR3 a;
  D3DXVECTOR3 b;
  WorldPoints(a, b);
  return sphere != 0 ? a : (a + b) * 0.5f;
}

bool THit::TouchesSphere(const D3DXVECTOR3& centre, float sphereRadius) const {
  return Touches(WorldSegment(), centre, sphereRadius);
}

THit::TSegment THit::WorldSegment() const {
  TSegment segment;
  D3DXVECTOR3 b;
  WorldPoints(segment.a, b);
  // A sphere gets a zero direction, so one distance test serves both shapes and a tiny gap between
  // its two points is dropped.
  segment.ab = sphere != 0 ? D3DXVECTOR3(0.0f, 0.0f, 0.0f) : b - segment.a;
  segment.length2 = segment.ab.x * segment.ab.x + segment.ab.y * segment.ab.y + segment.ab.z * segment.ab.z;
  return segment;
}

bool THit::Touches(const TSegment& segment, const D3DXVECTOR3& centre, float sphereRadius) const {
  // Squared distances: the reach compared without a square root.
  const float reach = sphereRadius + radius;
  // The sign is checked first because squaring would hide it: a reach of -2 would otherwise match
  // anything within 2.
  return reach >= 0.0f && SquaredDistanceToSegment(centre, segment.a, segment.ab, segment.length2) <= reach * reach;
}

TCharacter* THit::FindOwner() const {
  TFieldManager& field = *GetFieldManager();
  // Characters are searched before enemies; the result is null once the owner is in neither.
  if (TCharacter* found = field.FindCharacter(ownerId)) return found;
  return field.FindEnemy(ownerId);
}

bool THit::CheckContact(TCharacter& character) {
  TBattleMethod& method = character.GetBattleMethod();
  const uint32_t count = method.GetHitSphereCount();
  const TSegment segment = WorldSegment();
  D3DXVECTOR3 s(0.0f, 0.0f, 0.0f);
  float q = 0.0f;
  bool touched = false;
  // The loop stops at the first sphere touched, leaving its centre in s for the wall test and the
  // contact point below. Sphere order therefore decides which one counts when several are touched.
  for (uint32_t i = 0; i < count && !touched; ++i) {
    uint32_t index = i;
    method.GetHitSphere(index, &s, &q);
    touched = Touches(segment, s, q);
  }
  if (!touched) return false;

  const D3DXVECTOR3& a = segment.a;
  const D3DXVECTOR3 b = segment.a + segment.ab;
  const D3DXVECTOR3 centre = sphere != 0 ? a : (a + b) * 0.5f;
  const uint8_t pushMode = record != nullptr ? record->pushMode : 0;
  // Push modes 1 and 2 also need a clear line to the victim's sphere: from the volume's centre in
  // mode 1, from the owner's first hit sphere in mode 2. Effect hits skip this test.
  if (side != EffectSide && (pushMode == 1 || pushMode == 2)) {
    D3DXVECTOR3 start = centre;
    if (pushMode == 2) {
      TCharacter* owner = FindOwner();
      // In mode 2 a vanished owner leaves no starting point, so the contact is refused.
      if (owner == nullptr || !owner->HasBattleMethod()) return false;
      uint32_t first = 0;
      float ownerRadius = 0.0f;
      owner->GetBattleMethod().GetHitSphere(first, &start, &ownerRadius);
    }
    // Without a map (no body world) nothing stands between.
    const VTL::smart_ptr<TMapCollision>& world = GetBodyRegistry().GetBodyWorld();
    if (world) {
      TCollisionQuery query = MakeCollisionQuery(s, start - s, 0.0f);
      if (world->CastRay(query, WallLayerLimit)) return false;
    }
  }

  // Written only after every refusal above, so a rejected contact leaves the previous transform
  // and flag untouched.
  contactRecorded = 1;
  D3DXMatrixIdentity(&transform);
  D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
  switch (record != nullptr ? record->contactPointMode : 0) {
    case 0: at = s; break;
    case 1: at = centre; break;
    // For a capsule this lies three quarters of the way from a to b: ends at x 0 and 8 have their
    // centre at 4 and give 6.
    case 2: at = sphere != 0 ? centre : (centre + b) * 0.5f; break;
    default: break;
  }
  transform._41 = at.x;
  transform._42 = at.y;
  transform._43 = at.z;
  return true;
}

void THit::Finish() {
  finished = 1;
  // The parent check lets Finish be called again without effect.
  if (node && node->GetParent() != nullptr) node->GetParent()->RemoveChild(node.get());
}

const D3DXMATRIX* THit::UpdateTransform() {
  // Until a contact is recorded the matrix follows the node; afterwards it stays at the contact
  // point.
  if (contactRecorded == 0 && node) transform = *node->GetWorldMatrix();
  return &transform;
}

void THit::GetPushDirection(D3DXVECTOR3* out, const D3DXVECTOR3& victim) {
  // Without a row the push runs away from the volume's centre, as in mode 1.
  const uint8_t mode = record != nullptr ? record->pushMode : 1;
  D3DXVECTOR3 push(0.0f, 0.0f, 0.0f);
  switch (mode) {
    case 0:
      push = effect != nullptr ? effect->GetMoveDirection() : victim - GetCentre();
      break;
    case 1:
      push = victim - GetCentre();
      break;
    case 2:
      // The owner may be gone before the push is asked for; the volume's centre then takes its
      // place.
      if (TCharacter* owner = FindOwner()) {
        push = victim - owner->GetPosition();
      } else {
        push = victim - GetCentre();
      }
      break;
    default:
      break;
  }
  // Height is dropped before normalising, so the push is horizontal and still of length 1: (3, 5,
  // 4) becomes (0.6, 0, 0.8).
  push.y = 0.0f;
  // A zero horizontal difference stays zero rather than becoming NaN.
  if (std::fabs(push.x) > FLT_EPSILON || std::fabs(push.z) > FLT_EPSILON) D3DXVec3Normalize(&push, &push);
  else push = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  *out = push;
}

// Replaces the element and power chosen at construction, so it must run after the hit is made.
void THit::SetMagicAttack(TCharacter* owner, uint8_t newElement) {
  element = newElement;
  attackKind = 2;
  TCharStatus& status = *owner->GetBattleMethod().GetStatus();
  basePower = static_cast<int16_t>(std::trunc((status.GetMagicAttack() + status.GetPhysicalAttack()) * 0.5));
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  // The passive is looked up on the hero's status, whoever the owner is. It raises the base before
  // the rate is derived, so the rate falls in turn: a base of 25 doubled to 50 with Con and Dex
  // totalling 24 gives 0.48 instead of 0.96.
  if (hero.HasPassive(MagicPowerPassive)) {
    basePower = static_cast<int16_t>(std::trunc(hero.GetPassiveValue(MagicPowerPassive) * basePower));
  }
  powerRate = PowerRateOf(static_cast<double>(status.GetCon() + status.GetDex()), basePower);
  elementMultiplier = status.GetElementAttackRate(static_cast<uint16_t>(newElement + 5));
}

void THit::RollDamageScale(TCharacter* owner) {
  (void)owner;
  // Drops the attribute-based rate set earlier; only the roll below varies the damage scale.
  powerRate = 1.0f;
  const float r = static_cast<float>(Common::GetRandom().Next() * (1.0 / 4294967296.0));
  // All or nothing, by the hero's current class: with a factor of 0.3 a roll of 0.2 keeps full
  // damage and 0.5 gives none. A factor of 0 always gives none, because the comparison is strict.
  damageScale = r < GetStatusManager()->GetHeroStatus()->GetCurrentClass().skillFactor ? 1.0f : 0.0f;
}
