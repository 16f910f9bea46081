// The battle method of a field enemy: side 1, its status filed under its
// character id. It makes the hits of the enemy's attack keys, answers the hit
// test with the kind's collision spheres, and takes the hits that strike the
// enemy: attention to the attacker, the damage roll, contact effect and
// sound, damage digits, the reaction state, the turn toward the attack, the
// ailments of the row and the defeat. Every frame it keeps the trail back,
// completes a control and runs the timed ailments and the damage display.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Char/composite/TBattleMethod.h"
#include "VTL/smart_ptr.h"

class TEnemyStatus;
struct THitRecord;
class TMonsterData;

class TEnemyBattleMethod : public TBattleMethod {
 public:
  // The effects and the sound of a contact.
  static constexpr uint32_t CriticalEffect = 683;
  static constexpr uint32_t CriticalSound = 505;

  explicit TEnemyBattleMethod(TCharacter* monster);

  // While the no-hit frames run, while the state lets no hit through (15)
  // and once the hit points are gone.
  bool IsNoHit() override;
  void ReceiveHit(THit* hit) override;
  // The first key of a number starts the hit of the current motion's row,
  // the second ends it.
  void AddHit(uint8_t number) override;
  void AddMagic(uint8_t) override {}
  uint32_t GetHitSphereCount() override;
  void GetHitSphere(uint32_t& index, D3DXVECTOR3* centre, float* radius) override;
  uint16_t GetColCharCount() override { return static_cast<uint16_t>(GetHitSphereCount()); }
  void GetColCharInfo(uint16_t index, D3DXVECTOR3* centre, float* radius) override;
  uint32_t GetSide() override { return 1; }
  TCharStatus* GetStatus() override;
  void SetAfterImage(uint8_t) override {}
  void UpdateAfterImage() override {}
  void UpdateChargeEffects() override {}
  void UpdateAilments() override;
  // Field enemies take nothing from damage floors.
  void TakeFloorDamage(uint8_t) override {}
  // Monsters that do not flinch scale their marks with their size.
  float GetEffectScale() override;
  uint32_t GetLevel() override;
  void BeginFrame() override;
  void Update() override;
  // Effect hits that spare monsters pass it by.
  bool AcceptsHit(uint32_t side, uint8_t sparesMonsters) override;

  TEnemyStatus* GetEnemyStatus() const { return status.get(); }

  // Whether the last hit that reached the enemy came from the hero's side,
  // and where that attack came from; the states turn toward it.
  uint8_t attackSeen = 0;
  D3DXVECTOR3 attackOrigin{0.0f, 0.0f, 0.0f};

 private:
  const TMonsterData& Data() const;
  // The hit's pipeline from the damage on, once the contact has played.
  void TakeDamage(THit& hit, float rate, uint8_t guard);
  void Attend(THit& hit);
  float CriticalChance(const THit& hit) const;
  void PlayContact(THit& hit, bool critical);
  uint8_t AdjustReaction(uint8_t kind);
  // The reaction state by the state's hit reaction; true when the frozen
  // state was started (no turn then).
  bool React(THit& hit, uint8_t reaction, uint8_t kind);
  void TurnTowardAttack(THit& hit);
  void ChangeToDamage(uint8_t reaction, float force, uint16_t count);
  void Die();

  // Ailments of the row (hit ailments on monsters).
  float WithPassive(uint32_t passive, float chance) const;
  bool Roll(THit& hit, uint8_t kind, float chance);
  // The timed, instant-defeat, cut, drain and steal kinds; true when the
  // enemy was handed its death state.
  bool RollRowAilment(THit& hit, int16_t damage);
  void TryControl(THit& hit, uint8_t reaction, uint8_t guard);
  bool TrySteal();

  // The status manager's; the counted reference keeps it for the method's life.
  vornSDK::VTL::smart_ptr<TEnemyStatus> status;
};
