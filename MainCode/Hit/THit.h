// One attack volume in the scene for as long as an attack can strike: a sphere
// or a capsule hung under a node of its owner (a model part, the body node, or
// the node of the effect that carries it), the row of the hit tables it was
// made from, its side, the attack figures taken from its owner when it was
// made, and its target record, which decides whom it may still touch. Only the
// hit manager makes hits.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Hit/THitRecord.h"
#include "Hit/THitTarget.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TCharacter;
class TEventHit;
class THitEffect;

class THit {
 public:
  // Side of the hits that effects carry without an owner.
  static constexpr uint32_t EffectSide = 3;

  // A hit without a row or target record (tests and benchmarks): side 0,
  // scale 1.0; it touches nothing.
  THit();
  // A character's hit: the row, the owner's side, the owner (its status gives
  // the figures), the effect that carries it or null, and the volume in the
  // space of the node the row's selectors choose. "AddHitError" for a
  // selector above 10 or an attack kind above 2.
  THit(const THitRecord* record, uint32_t side, TCharacter* owner, THitEffect* effect, const D3DXVECTOR3& pointA,
       const D3DXVECTOR3& pointB, float radius);
  // An effect's hit of the level, under the effect's node, side 3.
  THit(const THitRecord* record, uint32_t level, THitEffect* effect);
  virtual ~THit();
  THit(const THit&) = delete;
  THit& operator=(const THit&) = delete;

  // Once a frame: the target record's countdowns; true when finished.
  bool Update();
  bool TestCharacter(TCharacter& character);
  bool TestEventHit(TEventHit& eventHit, bool skipBodyTest);
  // The volume against the character's hit spheres, then (push modes 1 and
  // 2, not for effect hits) no wall between; a contact keeps its transform.
  bool CheckContact(TCharacter& character);
  // Whether the volume reaches a sphere (world space).
  bool TouchesSphere(const D3DXVECTOR3& centre, float sphereRadius) const;

  // Marks the hit finished (the hit manager drops it on its next update) and
  // takes its node out of the scene.
  void Finish();
  bool IsFinished() const { return finished != 0; }

  uint32_t GetSerial() const { return serial; }
  uint32_t GetSide() const { return side; }
  uint32_t GetOwnerId() const { return ownerId; }
  uint32_t GetLevel() const { return level; }
  uint8_t GetAttackKind() const { return attackKind; }
  float GetPowerRate() const { return powerRate; }
  void SetScale(const float& scale) { damageScale = scale; }
  void SetOrigin(uint8_t set, const D3DXVECTOR3& point) {
    originSet = set;
    origin = point;
  }
  void SetExtraValue(uint32_t value) { extraValue = value; }
  uint32_t GetExtraValue() const { return extraValue; }
  THitTarget* GetTargetRecord() const { return targetRecord.get(); }
  // The node's world matrix, kept; after a contact the contact transform.
  const D3DXMATRIX* UpdateTransform();
  // The horizontal unit direction in which a target at the position is
  // pushed, by the row's push mode; zero when there is no horizontal offset.
  void GetPushDirection(D3DXVECTOR3* out, const D3DXVECTOR3& victim);
  // The volume's centre in world space.
  D3DXVECTOR3 GetCentre() const;
  // Turns the hit into one of both kinds with the element, its figures from
  // the owner's status.
  void SetMagicAttack(TCharacter* owner, uint8_t element);
  // Full force with the current class's chance, no force otherwise.
  void RollDamageScale(TCharacter* owner);

  const THitRecord* record = nullptr;
  uint32_t side = 0;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> node;
  uint8_t sphere = 1;
  D3DXVECTOR3 pointA{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 pointB{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
  int16_t basePower = 0;
  uint8_t attackKind = 0;
  float powerRate = 1.0f;
  float elementMultiplier = 1.0f;
  uint8_t element = 0;
  float damageScale = 1.0f;
  float familyRates[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  uint8_t finished = 0;
  vornSDK::VTL::smart_ptr<THitTarget> targetRecord;
  uint32_t ownerId = 0;
  uint32_t level = 0;
  uint8_t originSet = 0;
  D3DXVECTOR3 origin{0.0f, 0.0f, 0.0f};
  uint8_t contactRecorded = 0;
  D3DXMATRIX transform;
  THitEffect* effect = nullptr;
  uint32_t extraValue = 0;
  uint32_t serial = 0;

 private:
  // The volume's points in world space.
  void WorldPoints(D3DXVECTOR3& a, D3DXVECTOR3& b) const;
  // The volume's axis in world space: from a along ab (zero for a sphere).
  struct TSegment {
    D3DXVECTOR3 a;
    D3DXVECTOR3 ab;
    float length2;
  };
  TSegment WorldSegment() const;
  bool Touches(const TSegment& segment, const D3DXVECTOR3& centre, float sphereRadius) const;
  // Hangs the node under the parent the selector names.
  void Attach(vornSDK::DX8::CFrame* parent);
  // The owner by id: among the field's characters, then the map's enemies.
  TCharacter* FindOwner() const;
};

// Power rate of a base power: the quotient, or 1.0 for a base power of 0 or
// less.
float PowerRateOf(double numerator, int16_t basePower);
