// The orb a draining hit sends from the struck character toward the attacker,
// carrying an amount of hit points for it to recover. For now it ends at once
// without flying or healing.
#pragma once

#include "Field/TParticleObject.h"
#include "Global/PartialNotice.h"

class TBattleEffectObject : public TParticleObject {
 public:
  TBattleEffectObject(const D3DXVECTOR3& start, uint32_t characterId, uint32_t amount)
      : TParticleObject(start, characterId), amount(amount) {
    LogPartialOnce("TBattleEffectObject", "the orb neither flies nor heals: it ends at once");
  }

  bool Update() override { return true; }
  uint32_t GetAmount() const { return amount; }

 private:
  uint32_t amount;
};
