// A battle method that only answers the body pass: two collision spheres of
// radius 0.5 over the body's position, at the feet and at the head.
#pragma once

#include <d3dx8.h>

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"

namespace vorn_bench {

class TTwoSphereMethod : public TBattleMethod {
 public:
  using TBattleMethod::TBattleMethod;
  bool IsNoHit() override { return false; }
  void ReceiveHit(THit*) override {}
  void AddHit(uint8_t) override {}
  void AddMagic(uint8_t) override {}
  uint32_t GetHitSphereCount() override { return 2; }
  void GetHitSphere(uint32_t& index, D3DXVECTOR3* centre, float* radius) override {
    GetColCharInfo(static_cast<uint16_t>(index), centre, radius);
  }
  uint16_t GetColCharCount() override { return 2; }
  void GetColCharInfo(uint16_t index, D3DXVECTOR3* centre, float* radius) override {
    *centre = owner->GetPosition();
    centre->y += index == 0 ? 0.5f : 1.5f;
    *radius = 0.5f;
  }
  uint32_t GetSide() override { return 1; }
  TCharStatus* GetStatus() override { return nullptr; }
  void SetAfterImage(uint8_t) override {}
  void UpdateAfterImage() override {}
  void UpdateChargeEffects() override {}
  void UpdateAilments() override {}
  void TakeFloorDamage(uint8_t) override {}
  float GetEffectScale() override { return 1.0f; }
  uint32_t GetLevel() override { return 1; }
  bool AcceptsHit(uint32_t, uint8_t) override { return true; }
};

}  // namespace vorn_bench
