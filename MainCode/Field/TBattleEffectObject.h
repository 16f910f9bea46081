// The orb a draining hit sends from the struck character toward a receiver:
// it homes in on the receiver's part 7, speeding up by 0.002 a frame, and on
// arrival hands over its hit points and plays effect 284. It ends without
// healing when the receiver is gone or after 300 frames.
#pragma once

#include "Field/TParticleObject.h"

class TBattleEffectObject : public TParticleObject {
 public:
  static constexpr uint32_t Lifetime = 300;
  static constexpr uint32_t ArrivalEffect = 284;

  TBattleEffectObject(const D3DXVECTOR3& start, uint32_t characterId, uint32_t amount);
  ~TBattleEffectObject() override = default;

  bool Update() override;
  uint32_t GetAmount() const { return amount; }

 private:
  uint32_t amount;
};
