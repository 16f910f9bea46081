// What the field and the characters ask of the hit manager and of the hits
// they make or receive: hit targets in and out, a character's hits, and the
// operations of a hit the battle methods use. The hit library installs the
// hooks at start-up (Hit/HitServicesInstall.h); a hook used before that raises
// CNullPointerException naming it.
#pragma once

#include <d3dx8math.h>

#include <cstdint>

#include "VTL/smart_ptr.h"

class TCharacter;
class THit;
class THitEffect;

struct THitServices {
  void (*addTarget)(TCharacter* character) = nullptr;
  void (*removeTarget)(uint32_t id) = nullptr;
  void (*createHit)(vornSDK::VTL::smart_ptr<THit>& out, uint32_t key, TCharacter* owner, THitEffect* effect,
                    const D3DXVECTOR3& pointA, const D3DXVECTOR3& pointB, float radius) = nullptr;
  void (*finish)(THit& hit) = nullptr;
  const D3DXMATRIX* (*transform)(THit& hit) = nullptr;
  void (*pushDirection)(THit& hit, D3DXVECTOR3* out, const D3DXVECTOR3& victim) = nullptr;
  void (*setMagicAttack)(THit& hit, TCharacter* owner, uint8_t element) = nullptr;
  void (*rollDamageScale)(THit& hit, TCharacter* owner) = nullptr;
};
extern THitServices HitServices;

// The character becomes a hit target under its id; out again by the id.
void AddHitTarget(TCharacter* character);
void RemoveHitTarget(uint32_t id);
// The hit of the row key, on the owner's side, filed with the live hits.
void CreateCharacterHit(vornSDK::VTL::smart_ptr<THit>& out, uint32_t key, TCharacter* owner, THitEffect* effect,
                        const D3DXVECTOR3& pointA, const D3DXVECTOR3& pointB, float radius);
// The hit ends and leaves the scene.
void FinishHit(THit& hit);
// The hit's world matrix (after a contact the contact's).
const D3DXMATRIX* HitTransform(THit& hit);
// The horizontal unit direction in which the hit pushes a victim at the place.
void HitPushDirection(THit& hit, D3DXVECTOR3* out, const D3DXVECTOR3& victim);
// A hit of both kinds with the element, its figures from the owner's status.
void SetHitMagicAttack(THit& hit, TCharacter* owner, uint8_t element);
// Full force with the owner's class chance, no force otherwise.
void RollHitDamageScale(THit& hit, TCharacter* owner);
