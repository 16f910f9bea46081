// The battle method of a field enemy: side 1, its status filed under its
// character id. For now it answers the hit test's questions and takes no hits
// and makes none; the monsters' fighting comes with the enemy AI.
#pragma once

#include "Char/composite/TBattleMethod.h"
#include "Status/TEnemyStatus.h"
#include "VTL/smart_ptr.h"

class TEnemyBattleMethod : public TBattleMethod {
 public:
  explicit TEnemyBattleMethod(TCharacter* monster);

  bool IsNoHit() override { return false; }
  void ReceiveHit(THit* hit) override;
  void AddHit(uint8_t) override {}
  void AddMagic(uint8_t) override {}
  uint32_t GetHitSphereCount() override { return 0; }
  void GetHitSphere(uint32_t&, D3DXVECTOR3*, float*) override {}
  uint16_t GetColCharCount() override { return 0; }
  void GetColCharInfo(uint16_t, D3DXVECTOR3*, float*) override {}
  uint32_t GetSide() override { return 1; }
  TCharStatus* GetStatus() override { return status.get(); }
  void SetAfterImage(uint8_t) override {}
  void UpdateAfterImage() override {}
  void UpdateChargeEffects() override {}
  void UpdateAilments() override {}
  void TakeFloorDamage(uint8_t) override {}
  float GetEffectScale() override { return 1.0f; }
  uint32_t GetLevel() override { return status ? status->GetLevel() : 0; }
  bool AcceptsHit(uint32_t, uint8_t) override { return true; }

 private:
  vornSDK::VTL::smart_ptr<TEnemyStatus> status;
};
