// The battle method of a monster on the hero's side (summoned, hired or won
// over): side 0, its ally status filed under its character id. It makes the
// hits of the monster's attack keys, answers the hit test with the kind's
// spheres and takes the enemies' and effects' hits: attention to the
// attacker, the damage roll, contact effect, the guard of a monster facing
// the hit, damage digits, the reaction state, the turn toward the attack, the
// row's ailments and the defeat. Every frame it tracks target, master and
// lifetime, and it takes damage on the event damage floors.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Char/composite/TBattleMethod.h"

class TAllyStatus;
struct THitRecord;
class TMonsterData;

class TAllyBattleMethod : public TBattleMethod {
 public:
  static constexpr uint32_t CriticalSound = 505;
  static constexpr uint32_t GuardSound = 404;

  // The ally status must be registered already; otherwise "null".
  explicit TAllyBattleMethod(TCharacter* monster);

  // While the no-hit frames run and while the state lets no hit through.
  bool IsNoHit() override;
  void ReceiveHit(THit* hit) override;
  void AddHit(uint8_t number) override;
  void AddMagic(uint8_t) override {}
  uint32_t GetHitSphereCount() override;
  void GetHitSphere(uint32_t& index, D3DXVECTOR3* centre, float* radius) override;
  uint16_t GetColCharCount() override { return static_cast<uint16_t>(GetHitSphereCount()); }
  void GetColCharInfo(uint16_t index, D3DXVECTOR3* centre, float* radius) override;
  uint32_t GetSide() override { return 0; }
  TCharStatus* GetStatus() override;
  void SetAfterImage(uint8_t) override {}
  void UpdateAfterImage() override {}
  void UpdateChargeEffects() override {}
  void UpdateAilments() override;
  // A frame on a damage floor of the element: an effect each ten frames and
  // the gathered damage taken at the tenth.
  void TakeFloorDamage(uint8_t element) override;
  // Monsters that do not flinch scale their marks with their size.
  float GetEffectScale() override;
  uint32_t GetLevel() override;
  void BeginFrame() override;
  // Effect hits that spare monsters pass it by.
  bool AcceptsHit(uint32_t side, uint8_t sparesMonsters) override;

  TAllyStatus* GetAllyStatus() const { return status; }

 private:
  const TMonsterData& Data() const;
  // True when the owner turned to the hit and guarded it.
  bool Guard(THit& hit);
  uint8_t AdjustReaction(const THitRecord& row, uint8_t guard) const;
  // The reaction state by the state's hit reaction; true when the frozen
  // state was started (no turn then).
  bool React(THit& hit, uint8_t reaction, uint8_t kind);
  void TurnTowardAttack(THit& hit);
  void ChangeToDamage(uint8_t reaction, float force, uint16_t count);

  // The status manager's.
  TAllyStatus* status;
};
