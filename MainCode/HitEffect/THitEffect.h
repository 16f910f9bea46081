// The game's effect object. Every effect the game makes (hit sparks, effects
// of the event set and of animation keys, follow-ups left at contacts, and the
// children they spawn) is one of these. Over the library's effect it adds an
// owner character that can end it, a carried hit that moves and ends with it,
// the hit information of owner-less effects, the collision behaviour of its
// "CollisionEffect.tbl" row and the direction of its last movement.
//
//   smart_ptr<THitEffect> spark = THitEffect::Create(id, scene, nullptr, root, nullptr, &at, 1.0f, nullptr);
//   CreateEventEffect(spark);   // stepped every frame from then on
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Hit/THit.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornCollisionQuery.h"
#include "dx/dx8_3d/vornFrame.h"
#include "effect/vornEffect.h"

class TCharacter;

class THitEffect : public vornEffect::CEffect {
 public:
  using HitEffectPtr = vornSDK::VTL::smart_ptr<THitEffect>;

  // Collision kinds of the table rows.
  static constexpr uint8_t NoCollision = 0;
  static constexpr uint8_t Slide = 1;
  static constexpr uint8_t StopOnContact = 2;
  static constexpr uint8_t StopOnWall = 3;
  // Ids whose children inherit collision and hit information.
  static bool PassesOn(uint32_t effectId);

  // A placed effect of the id: the library's seven creation arguments, then the
  // owner (null for none). Takes the id's collision row.
  THitEffect(uint32_t effectId, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame, CEffect* parent,
             const D3DXMATRIX* placement, float scale, TCharacter* owner);
  // An effect of the id placed nowhere (what the event manager records while
  // no effect set is loaded, and tests).
  explicit THitEffect(uint32_t effectId);
  ~THitEffect() override;

  // A pooled hit effect of the id set up anew for the owner, else a new one.
  static HitEffectPtr Create(uint32_t effectId, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame,
                             CEffect* parent, const D3DXMATRIX* placement, float scale, TCharacter* owner);

  // The library's slots: the start files the effect with its owner; the
  // per-frame update ends it with its hit or after a contact; the finish
  // leaves the owner and ends the hit; children are hit effects of the owner.
  void Start() override;
  void Update() override;
  void Finish() override;
  EffectPtr Create(uint32_t effectId, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame, CEffect* parent,
                   const D3DXMATRIX* placement, float scale) override;

  // What the hit of an owner-less effect is made with.
  void SetHitInfo(uint32_t level, uint8_t originFlag, const D3DXVECTOR3& originPoint);
  // Starts the carried hit, or ends it while one is carried. Nothing in town.
  void AddHit();
  // Moves the frame by `move` (parent space), sweeping the map's hit world by
  // the collision kind; with hitEvents a contact may strike event objects,
  // finish the effect and leave the follow-up effect.
  void Move(const D3DXVECTOR3& move, bool hitEvents);

  // Plays on the character: files itself with it (as a start does).
  void AttachToCharacter(TCharacter* target);
  // The owner goes before the effect: it is no longer reached.
  void ForgetOwner() { owner = nullptr; }
  // Ends the effect (the finish).
  void End() { Finish(); }
  bool IsEnded() { return IsFinished(); }

  uint32_t GetEffectNo() const { return GetDefinitionId(); }
  TCharacter* GetOwner() const { return owner; }
  TCharacter* GetCharacter() const { return owner; }
  THit* GetHit() const { return hit.get(); }
  bool IsFinishRequested() const { return finishRequested != 0; }
  uint8_t GetCollisionKind() const { return collisionKind; }
  float GetCollisionRadius() const { return collisionRadius; }
  uint32_t GetSpawnEffectId() const { return spawnEffectId; }
  bool GetPassOn() const { return passOn != 0; }
  bool HasHitInfo() const { return hasHitInfo; }
  uint32_t GetHitValue() const { return hitLevel; }
  uint8_t GetHitFlag() const { return originFlag; }
  const D3DXVECTOR3& GetHitPoint() const { return originPoint; }
  // (0, 0, 0) until the effect has moved.
  const D3DXVECTOR3& GetMoveDirection() const { return moveDirection; }
  // The speed factor given at creation.
  float GetSpeedFactor() const { return speedFactor; }

 private:
  // Collision kind, radius and follow-up from the id's row (kind 0 without one).
  void TakeCollisionRow(uint32_t effectId);
  // The follow-up effect at the contact the query reports.
  void LeaveFollowUp(const vornSDK::DX8::TCollisionQuery& query);

  TCharacter* owner = nullptr;
  vornSDK::VTL::smart_ptr<THit> hit;
  uint8_t finishRequested = 0;
  uint8_t collisionKind = NoCollision;
  float collisionRadius = 0.0f;
  uint32_t spawnEffectId = 0;
  uint8_t passOn = 0;
  uint32_t hitLevel = 0;
  uint8_t originFlag = 0;
  D3DXVECTOR3 originPoint{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 moveDirection{0.0f, 0.0f, 0.0f};
  bool hasHitInfo = false;
  // The base scales its own copy by the definition's scale at the start.
  float speedFactor = 1.0f;
};
