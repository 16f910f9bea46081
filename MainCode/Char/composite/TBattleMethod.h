// The combat side of a field character: it makes the character's attack hits,
// takes the hits that strike it, answers the hit test (side, spheres, whether
// it may be hit now) and runs the character's per-frame combat effects. The
// hero's, the field enemies' and the allies' battle methods derive from it;
// the character owns its one battle method.
//
// The shared fields are public: the character's frame runs the no-hit
// countdown, and states of every kind set it.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <map>

#include "VTL/smart_ptr.h"

class TCharStatus;
class TCharacter;
class THit;
class THitEffect;
class TMapCollision;

class TBattleMethod {
 public:
  explicit TBattleMethod(TCharacter* owner);
  // Releases the no-hit effect, the hits (not finished) and both charge
  // effects; ends nothing.
  virtual ~TBattleMethod();
  TBattleMethod(const TBattleMethod&) = delete;
  TBattleMethod& operator=(const TBattleMethod&) = delete;

  // True while the character may not be hit.
  virtual bool IsNoHit() = 0;
  // A hit that passed the hit test strikes the character.
  virtual void ReceiveHit(THit* hit) = 0;
  // The AddHit key of the current motion fired with this number.
  virtual void AddHit(uint8_t number) = 0;
  // The MagicEffect key of the current motion fired with this number.
  virtual void AddMagic(uint8_t number) = 0;
  // The spheres of the hit test, in world space.
  virtual uint32_t GetHitSphereCount() = 0;
  virtual void GetHitSphere(uint32_t& index, D3DXVECTOR3* centre, float* radius) = 0;
  // The spheres of the body pass, in world space.
  virtual uint16_t GetColCharCount() = 0;
  virtual void GetColCharInfo(uint16_t index, D3DXVECTOR3* centre, float* radius) = 0;
  // 0 the hero's side, 1 the enemies'.
  virtual uint32_t GetSide() = 0;
  virtual TCharStatus* GetStatus() = 0;
  // The weapon after-image: 0 off, anything else on.
  virtual void SetAfterImage(uint8_t value) = 0;
  // The three per-frame steps of RunSteps.
  virtual void UpdateAfterImage() = 0;
  virtual void UpdateChargeEffects() = 0;
  virtual void UpdateAilments() = 0;
  // A frame spent on a damage floor of this kind.
  virtual void TakeFloorDamage(uint8_t floorKind) = 0;
  virtual float GetEffectScale() = 0;
  virtual uint32_t GetLevel() = 0;
  // Before the body's own map step.
  virtual void CollidePartWithMap(TMapCollision* world) { (void)world; }
  // After the body's own map step.
  virtual void StorePartPosition() {}
  // After the character's no-hit countdown, before its state.
  virtual void BeginFrame() {}
  // At the end of a frame that did not ask for the character's removal.
  virtual void Update() { RunSteps(); }
  virtual bool AcceptsHit(uint32_t side, uint8_t kind) = 0;
  // The owner's current state's hit reaction (15: cannot be hit).
  virtual uint8_t GetStateReaction();

  // The guard kind and the action kind of the owner's current state.
  uint8_t GetStateHitMask();
  uint8_t GetStateActionKind();
  // Finishes every live hit, in ascending number, and forgets them.
  void ClearHits();
  // UpdateAfterImage, UpdateChargeEffects, UpdateAilments.
  void RunSteps();

  // The status-effect roll of a hit of an attacker of the level: the chance
  // (0.1 stands for 1 %) shrinks with the levels the target stands above the
  // attacker and with the target's resistance to the kind's element. One
  // draw; a kind above 9 (it has no element) answers false and draws nothing.
  static bool RollAilment(uint32_t attackerLevel, uint8_t kind, float chance, TCharStatus* target);
  // The damage rate of a hit: from the ratio up to 0.99 (ratio at most 1.0)
  // or 0.9 to 0.99 (above it), 1.4 to 1.5 on a critical hit, whose chance
  // grows with a ratio above 1.0. Always two draws.
  static float RollDamageRate(float ratio, float criticalChance);

  TCharacter* GetOwner() const { return owner; }

  vornSDK::VTL::smart_ptr<THitEffect> ringChargeEffect;
  vornSDK::VTL::smart_ptr<THitEffect> weaponChargeEffect;
  // First key of the magic-effect look-up (the hero's magic state sets it).
  uint32_t addedEffectKey = 0;
  // The live hits this battle method made, by AddHit number.
  std::map<uint8_t, vornSDK::VTL::smart_ptr<THit>> hits;
  // While set, the no-hit mark shows during the countdown.
  uint8_t noHitEffectFlag = 0;
  // Frames in which the character cannot be hit.
  uint16_t noHitCountdown = 0;
  vornSDK::VTL::smart_ptr<THitEffect> noHitEffect;
  // The lasting effects of status-effect kinds 5 and 2: frames left and
  // hit points lost per tick.
  uint16_t kind5Timer = 0;
  int16_t kind5Damage = 0;
  uint16_t kind2Timer = 0;
  int16_t kind2Damage = 0;
  // Frames on a damage floor since the last tick, and the damage gathered.
  uint16_t floorDamageFrames = 0;
  int32_t floorDamageTotal = 0;

 protected:
  TCharacter* owner;
};
