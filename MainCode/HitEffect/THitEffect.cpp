/*
 * Runs an effect that may carry a hit, belong to a character and collide with the map. Create
 * reuses a pooled object or makes a new one, Start files it with its owner, and Update ends it
 * once its hit has finished or a contact has asked for it. AddHit switches the carried hit on and
 * off, and Move sweeps the frame through the map and may leave a follow-up effect. Contacts only
 * set finishRequested; Finish then detaches the owner, ends the hit and finishes the base.
 */
#include "HitEffect/THitEffect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Char/TCharacter.h"
#include "Common/GameNumerics.h"
#include "Common/vornException.h"
#include "Field/TBodyRegistry.h"
#include "Global/EventServices.h"
#include "Global/GameState.h"
#include "Global/ItemServices.h"
#include "Hit/TEventHit.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"
#include "HitEffect/TCollisionEffectTable.h"
#include "Map/TMapCollision.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "Thread/vornMessageBox.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

constexpr uint32_t TownFieldKind = 1;
// Its hit's extra value carries the class skill's strength.
constexpr uint32_t ClassSkillEffect = 587;
// Keeps flying after a contact unless it touched a floor; its follow-up is
// placed without turning.
constexpr uint32_t BouncingEffect = 30;
// Its follow-up lies flat on the surface it touched.
constexpr uint32_t SurfaceMarkEffect = 155;
constexpr float SurfaceMarkDepth = -0.3f;
constexpr float RingBrokenScale = 0.2f;

// Effects whose sphere rests on their point instead of being centred on it.
bool RestsOnPoint(uint32_t id) {
  switch (id) {
    case 49: case 77: case 94: case 115: case 190: case 427: case 429:
      return true;
    default:
      return false;
  }
}

bool NearZero(float value) { return value >= -FLT_EPSILON && value <= FLT_EPSILON; }

bool NearZero(const D3DXVECTOR3& v) { return NearZero(v.x) && NearZero(v.y) && NearZero(v.z); }

D3DXVECTOR3 WorldPosition(const CFrame& frame) {
  const D3DXMATRIX* world = frame.GetWorldMatrix();
  return D3DXVECTOR3(world->_41, world->_42, world->_43);
}

// Filters the pool, so that the static cast in Create meets a THitEffect.
bool IsHitEffect(vornEffect::CEffect& effect) { return dynamic_cast<THitEffect*>(&effect) != nullptr; }

}  // namespace

bool THitEffect::PassesOn(uint32_t effectId) {
  return effectId == 156 || effectId == 188 || effectId == 385 || effectId == 386;
}

THitEffect::THitEffect(uint32_t effectId, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame,
                       CEffect* parent, const D3DXMATRIX* placement, float scale, TCharacter* owner)
    : CEffect(effectId, rootFrame, attachFrame, targetFrame, parent, placement, scale),
      owner(owner),
      passOn(PassesOn(effectId) ? 1 : 0),
      speedFactor(scale) {
  TakeCollisionRow(effectId);
}

THitEffect::THitEffect(uint32_t effectId)
    : THitEffect(effectId, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, nullptr) {}

THitEffect::~THitEffect() {
  // An effect dropped before its finish must not stay filed with its owner.
  if (owner != nullptr && !m_finished) owner->DetachEffect(this);
  hit.reset();
}

void THitEffect::TakeCollisionRow(uint32_t effectId) {
  // The defaults go in first because a pooled effect still holds the row of its last id, and the
  // new id may have none.
  collisionKind = NoCollision;
  collisionRadius = 0.0f;
  spawnEffectId = 0;
  if (const TCollisionEffectRow* row = FindCollisionEffect(effectId)) {
    collisionKind = row->collisionKind;
    collisionRadius = row->radius;
    spawnEffectId = row->spawnEffectId;
  }
}

THitEffect::HitEffectPtr THitEffect::Create(uint32_t effectId, CFrame* rootFrame, CFrame* attachFrame,
                                            CFrame* targetFrame, CEffect* parent, const D3DXMATRIX* placement,
                                            float scale, TCharacter* owner) {
  EffectPtr pooled;
  if (!TakeFromPool(pooled, effectId, &IsHitEffect)) {
    return HitEffectPtr(new THitEffect(effectId, rootFrame, attachFrame, targetFrame, parent, placement, scale, owner));
  }
  HitEffectPtr effect = VTL::static_pointer_cast<THitEffect>(pooled);
  effect->Setup(effectId, rootFrame, attachFrame, targetFrame, parent, placement, scale);
  // Set up as a new one would be: nothing of its last run carries over.
  effect->owner = owner;
  effect->hit.reset();
  effect->finishRequested = 0;
  effect->moveDirection = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  effect->passOn = PassesOn(effectId) ? 1 : 0;
  effect->TakeCollisionRow(effectId);
  effect->hitLevel = 0;
  effect->originFlag = 0;
  effect->originPoint = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  effect->hasHitInfo = false;
  effect->speedFactor = scale;
  return effect;
}

vornEffect::CEffect::EffectPtr THitEffect::Create(uint32_t effectId, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame,
                                      CEffect* parent, const D3DXMATRIX* placement, float scale) {
  HitEffectPtr child = Create(effectId, rootFrame, attachFrame, targetFrame, parent, placement, scale, owner);
  // This effect's flag decides, not the child's: the copied values replace the row the child took
  // for its own id. The carried hit itself is not handed on; the child gets only the information
  // to make one.
  if (passOn != 0) {
    child->collisionKind = collisionKind;
    child->collisionRadius = collisionRadius;
    child->spawnEffectId = spawnEffectId;
    child->hitLevel = hitLevel;
    child->originFlag = originFlag;
    child->originPoint = originPoint;
    child->hasHitInfo = hasHitInfo;
  }
  return child;
}

void THitEffect::Start() {
  CEffect::Start();
  if (owner != nullptr) owner->AttachEffect(this);
}

void THitEffect::AttachToCharacter(TCharacter* target) {
  owner = target;
  owner->AttachEffect(this);
}

void THitEffect::Update() {
  if (m_finished) return;
  if (hit && hit->IsFinished()) {
    Finish();
    return;
  }
  CEffect::Update();
  if (finishRequested != 0) Finish();
}

void THitEffect::Finish() {
  if (m_finished) return;
  if (owner != nullptr) {
    // A failure to detach is reported here, so the hit and the base are still finished.
    try {
      owner->DetachEffect(this);
    }
    VORN_CATCH_REPORT(Thread::ShowMessageAndLog)
  }
  if (hit) {
    hit->Finish();
    hit.reset();
  }
  CEffect::Finish();
}

void THitEffect::SetHitInfo(uint32_t level, uint8_t flag, const D3DXVECTOR3& point) {
  hitLevel = level;
  originFlag = flag;
  originPoint = point;
  hasHitInfo = true;
}

void THitEffect::AddHit() {
  if (FieldKind == TownFieldKind) return;
  // A second call ends the hit and makes no new one; a third starts a fresh one.
  if (hit) {
    hit->Finish();
    hit.reset();
    return;
  }
  const uint32_t id = GetDefinitionId();
  VTL::smart_ptr<THit> made;
  if (owner != nullptr) {
    GetHitManager()->AddHit(made, id, owner, this);
    if (owner == GetEventHero() && IsRingWornOut()) made->SetScale(RingBrokenScale);
    if (id == ClassSkillEffect) {
      THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
      const TClassRecord& current = hero.GetCurrentClass();
      // A countdown of 30 and a growth of 1.5 give 45, to which skillDuration is added; a product
      // of 70000 is held at 65535 before the addition.
      const float strength = static_cast<float>(hero.GetClassSkillCountdown()) * current.skillGrowth;
      // Table values may be anything: the strength is held within 16 bits.
      const uint16_t part = static_cast<uint16_t>(std::clamp(TruncateToInt32(strength), 0, 0xFFFF));
      made->SetExtraValue(static_cast<uint32_t>(part) + current.skillDuration);
    }
  } else {
    // Unless SetHitInfo or a parent that passes them on supplied them, level, flag and point are
    // zero.
    GetHitManager()->AddEffectHit(made, id, hitLevel, this);
    made->SetOrigin(originFlag, originPoint);
  }
  hit = made;
}

// Moves freely for kind 0; otherwise turns the move into world space, sweeps a sphere along it and
// places the frame where the sweep ended. Contacts count only with hitEvents, and only kinds 2 and
// 3 can finish the effect, so a sliding effect keeps going.
void THitEffect::Move(const D3DXVECTOR3& move, bool hitEvents) {
  CFrame& frame = *m_frame;
  const D3DXVECTOR3 before = WorldPosition(frame);
  if (collisionKind == NoCollision) {
    D3DXMATRIX translation;
    D3DXMatrixTranslation(&translation, move.x, move.y, move.z);
    frame.MultiplyMatrix(translation, false);
  } else {
    D3DXVECTOR3 worldMove = move;
    if (const CFrame* parentFrame = frame.GetParent()) {
      // TransformNormal applies the parent's rotation and scale but not its position, as a move is
      // a direction and not a point.
      D3DXVec3TransformNormal(&worldMove, &move, parentFrame->GetWorldMatrix());
    }
    if (!NearZero(worldMove)) {
      const uint32_t id = GetDefinitionId();
      const float lift = RestsOnPoint(id) ? collisionRadius : 0.0f;
      D3DXVECTOR3 origin = before;
      // For an effect resting on its point the sphere's centre is raised by the radius: with
      // radius 2 and the point at height 10 the sweep starts at 12, and the same 2 is taken off
      // again afterwards.
      origin.y += lift;
      TCollisionQuery query = MakeCollisionQuery(origin, worldMove, collisionRadius);
      finishRequested = 0;
      bool spawnAllowed = true;
      TMapCollision::HitList touched;
      const bool any = GetCurrentHitCollision()->CollideAndCollect(query, touched);
      const bool contact =
          hitEvents && ((collisionKind == StopOnContact && any) || (collisionKind == StopOnWall && query.hitWall != 0));
      if (contact) {
        // The sweep found the contact, so the body test is skipped; the last
        // object struck decides whether the follow-up is left.
        for (const VTL::smart_ptr<TEventHit>& object : touched) {
          // Without a live carried hit no object is tested, so spawnAllowed stays true and the
          // contact still leaves the follow-up.
          if (!hit || hit->IsFinished() || !object || object->IsHit() != 0) continue;
          spawnAllowed = !hit->TestEventHit(*object, true);
        }
        if (id != BouncingEffect || query.hitFloor != 0) finishRequested = 1;
      }
      D3DXVECTOR3 after = origin + query.move;
      after.y -= lift;
      frame.SetWorldPosition(nullptr, after);
      // Must come after the placement above, because LeaveFollowUp reads the frame's new position.
      if (finishRequested != 0 && spawnEffectId != 0 && spawnAllowed) LeaveFollowUp(query);
    }
  }
  const D3DXVECTOR3 now = WorldPosition(frame);
  // Measured from where the frame really went, so sliding along a wall gives the direction of the
  // slide; a fully blocked move keeps the former direction.
  const D3DXVECTOR3 step = now - before;
  if (!NearZero(step)) D3DXVec3Normalize(&moveDirection, &step);
}

void THitEffect::LeaveFollowUp(const TCollisionQuery& query) {
  CFrame* frame = m_frame.get();
  const D3DXVECTOR3 noOffset(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
  const uint32_t id = GetDefinitionId();
  if (id == SurfaceMarkEffect) {
    D3DXVECTOR3 normal(0.0f, 1.0f, 0.0f);
    // A floor takes precedence over a wall and a wall over a ceiling; with none of them the normal
    // stays straight up.
    if (query.hitFloor != 0) {
      normal = query.floorNormal;
    } else if (query.hitWall != 0) {
      normal = query.wallNormal;
    } else if (query.hitCeiling != 0) {
      normal = query.ceilingNormal;
    }
    const D3DXVECTOR3 at = WorldPosition(*frame) + normal * SurfaceMarkDepth;
    D3DXVECTOR3 reference(0.0f, 0.0f, 1.0f);
    // The cross product with a parallel vector is zero and cannot be normalised, so a normal along
    // the Z axis takes Y as its reference.
    if (NearZero(normal.x) && NearZero(normal.y) && NearZero(std::fabs(normal.z) - 1.0f)) {
      reference = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    }
    D3DXVECTOR3 first;
    D3DXVec3Cross(&first, &normal, &reference);
    D3DXVec3Normalize(&first, &first);
    D3DXVECTOR3 third;
    D3DXVec3Cross(&third, &first, &normal);
    D3DXVec3Normalize(&third, &third);
    // The rows are the new X, Y and Z axes and the position, so the effect's own Y points along
    // the normal. A floor normal of (0, 1, 0) gives the axes (1, 0, 0), (0, 1, 0) and (0, 0, 1),
    // an unturned placement.
    const D3DXMATRIX placement(first.x, first.y, first.z, 0.0f, normal.x, normal.y, normal.z, 0.0f, third.x, third.y,
                               third.z, 0.0f, at.x, at.y, at.z, 1.0f);
    CreateEventEffect(
        Create(spawnEffectId, m_rootFrame, nullptr, m_targetFrame, nullptr, &placement, 1.0f, owner));
    return;
  }
  CFrame* turning = id == BouncingEffect ? nullptr : frame;
  PlayEventEffect(spawnEffectId, nullptr, frame, turning, nullptr, &noOffset, &forward, 1.0f, owner);
}
