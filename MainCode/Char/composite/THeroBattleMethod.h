// The hero's battle method in a dungeon: the weapon and ring hits of its
// motions, the added effects of its magic, its two spheres (body and part 7),
// part 7's sweep against the map, the weapon trail, the charge effects of the
// held attack buttons, the two lasting status effects, damage floors and the
// lasting effects of the class skills. The reception of a hit is in
// THeroHitReception.cpp.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <list>

#include "Char/composite/TBattleMethod.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TAfterImage;
class THeroStatus;

class THeroBattleMethod : public TBattleMethod {
 public:
  // The source line the three node bytes of AddMagic report, and that of a
  // collision sphere past the second.
  static constexpr long ParentNodeLine = 419;
  static constexpr long PositionNodeLine = 442;
  static constexpr long FurtherNodeLine = 465;
  static constexpr long SphereIndexLine = 727;
  // The hit number from which a hit is the ring's.
  static constexpr uint8_t FirstRingHit = 0x80;
  // A worn-out weapon or ring strikes with this scale.
  static constexpr float WornScale = 0.2f;
  // Hold frames between which a charge effect shows.
  static constexpr uint16_t ChargeShownFrom = 10;
  static constexpr uint16_t ChargeShownBelow = 100;
  static constexpr uint32_t WeaponChargeEffect = 251;
  static constexpr uint32_t RingChargeEffect = 255;

  explicit THeroBattleMethod(TCharacter* hero);
  ~THeroBattleMethod() override;

  bool IsNoHit() override;
  void ReceiveHit(THit* hit) override;
  void AddHit(uint8_t number) override;
  void AddMagic(uint8_t number) override;
  uint32_t GetHitSphereCount() override { return 2; }
  void GetHitSphere(uint32_t& index, D3DXVECTOR3* centre, float* radius) override;
  uint16_t GetColCharCount() override { return 2; }
  void GetColCharInfo(uint16_t index, D3DXVECTOR3* centre, float* radius) override;
  uint32_t GetSide() override { return 0; }
  TCharStatus* GetStatus() override;
  void SetAfterImage(uint8_t value) override { afterImage = value; }
  void UpdateAfterImage() override;
  void UpdateChargeEffects() override;
  void UpdateAilments() override;
  void TakeFloorDamage(uint8_t floorKind) override;
  float GetEffectScale() override { return 1.0f; }
  uint32_t GetLevel() override;
  void CollidePartWithMap(TMapCollision* world) override;
  void StorePartPosition() override;
  void Update() override;
  bool AcceptsHit(uint32_t side, uint8_t kind) override;

  // The lasting effects of the running class skill; they end with its
  // countdown, with a new class skill or with the equipment menu.
  void AddClassEffect(vornSDK::VTL::smart_ptr<THitEffect> effect);
  void ClearClassEffects();

  uint8_t GetAfterImage() const { return afterImage; }
  const vornSDK::VTL::smart_ptr<TAfterImage>& GetTrail() const { return trail; }
  const std::list<vornSDK::VTL::smart_ptr<TAfterImage>>& GetFadingTrails() const { return fadingTrails; }
  const std::list<vornSDK::VTL::smart_ptr<THitEffect>>& GetClassEffects() const { return classEffects; }
  const D3DXVECTOR3& GetPartPosition() const { return partPosition; }

 private:
  // Hit reception steps (THeroHitReception.cpp).
  bool TryGuard(THit& hit, float rate, const D3DXVECTOR3& push);
  void React(THit& hit, uint8_t reaction, bool& frozen);
  void TurnTowardAttacker(THit& hit, bool withChaser);
  void RollAilments(THit& hit, int16_t lost);

  D3DXVECTOR3 PartWorldPosition(uint16_t part) const;
  vornSDK::DX8::CFrame* MagicNode(uint8_t selector, long line) const;
  // One charge effect: held while the hold time lies in the shown window.
  void UpdateCharge(vornSDK::VTL::smart_ptr<THitEffect>& holder, uint16_t holdFrames, uint32_t effectNo);

  uint8_t afterImage = 0;
  vornSDK::VTL::smart_ptr<TAfterImage> trail;
  std::list<vornSDK::VTL::smart_ptr<TAfterImage>> fadingTrails;
  std::list<vornSDK::VTL::smart_ptr<THitEffect>> classEffects;
  THeroStatus* heroStatus;
  D3DXVECTOR3 partPosition;
};
