// The states in which a monster on the hero's side acts against its target:
// the moves the AI draws (turn, step forward, back or aside), the dash, the
// attack and the guard with its counter-attack. Moves, dash and guard end in
// an attack granted by the attack AI or in a new decision.
#pragma once

#include <cstdint>

#include "Enemy/TAllyState.h"
#include "VTL/smart_ptr.h"

class TAllyMoveState : public TAllyState {
 public:
  // The action code as drawn (its bit 28 marks the "_M" variants, which
  // never attack) and the plays of its motion.
  TAllyMoveState(TCharacter* owner, uint32_t code, uint8_t repetitions);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;
  bool GetHitFlag() const override;

  uint32_t GetCode() const { return code; }
  uint8_t GetRepetitions() const { return repetitions; }
  uint8_t GetTryAttack() const { return tryAttack; }

 private:
  uint32_t AttackAiId() const;

  uint8_t repetitions;
  uint32_t code;
  uint16_t left;
  // Doubles as the attack AI's no-match flag: stays set while nothing fits.
  uint8_t tryAttack;
  uint8_t marked;
  vornSDK::VTL::smart_ptr<THitEffect> effect;
};

class TAllyDashState : public TAllyState {
 public:
  // Runs at the target for this many loops of its motion (0: decides at once).
  TAllyDashState(TCharacter* owner, uint16_t count);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override { return Fall(MonsterGravity); }
  bool UpdateMotion() override;
  void Leave() override { EndEffect(effect); }

  uint16_t GetCount() const { return count; }

 private:
  uint16_t count;
  vornSDK::VTL::smart_ptr<THitEffect> effect;
};

class TAllyAttackState : public TAllyState {
 public:
  TAllyAttackState(TCharacter* owner, uint32_t motion);

  void Enter() override { StartMotion(motion); }
  bool UpdateLogic() override;
  bool UpdateMovement() override { return Fall(MonsterGravity); }
  bool UpdateMotion() override;
  // The attack's hits end with it.
  void Leave() override;
  uint8_t GetActionKind() const override { return 1; }

  uint32_t GetMotion() const { return motion; }

 private:
  uint32_t motion;
};

// A guarded hit: the guard motion, then a counter-attack when one is granted.
class TAllyGuardState : public TAllyState {
 public:
  static constexpr uint32_t GuardMotion = 25;

  explicit TAllyGuardState(TCharacter* owner) : TAllyState(owner) {}

  void Enter() override { StartMotion(GuardMotion); }
  bool UpdateLogic() override;
  bool UpdateMovement() override { return Fall(IdleGravity); }
  bool UpdateMotion() override;
  void Leave() override {}
  bool GetHitFlag() const override;
};
