// The states that carry out a field enemy's actions while it has a target:
// moves (turn, step forward, back or aside), the dash, the chase out of sight
// and the attack. The motions' own keys move the body; the states turn the
// enemy, and the move and dash states break off into an attack when the
// attack AI grants one.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Enemy/TEnemyState.h"
#include "VTL/smart_ptr.h"

class THitEffect;

class TEnemyMoveState : public TEnemyState {
 public:
  // The action code as drawn (its bit 28 marks the "_M" variants) and the
  // repetitions of its motion.
  TEnemyMoveState(TCharacter* owner, uint32_t code, uint8_t repetitions);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;

  uint32_t GetCode() const { return code; }
  uint8_t GetRepetitions() const { return repetitions; }
  uint8_t GetAttackCheck() const { return attackCheck; }
  uint8_t GetVariant() const { return variant; }

 private:
  uint32_t AttackAiId() const;

  uint8_t repetitions;
  uint32_t code;
  uint16_t repetitionsLeft;
  uint8_t attackCheck;
  uint8_t variant;
  vornSDK::VTL::smart_ptr<THitEffect> effect;
};

class TEnemyDashState : public TEnemyState {
 public:
  TEnemyDashState(TCharacter* owner, uint16_t loopLimit);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;

  uint16_t GetLoopLimit() const { return loopLimit; }

 private:
  uint16_t loopLimit;
  uint16_t loopsDone = 0;
  vornSDK::VTL::smart_ptr<THitEffect> effect;
  uint8_t lostSight = 0;
  D3DXVECTOR3 lastTargetPosition{0.0f, 0.0f, 0.0f};
};

class TEnemyChaseState : public TEnemyState {
 public:
  TEnemyChaseState(TCharacter* owner, uint16_t loopLimit, uint8_t dash);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;

  uint16_t GetLoopLimit() const { return loopLimit; }
  uint8_t GetDash() const { return dash; }

 private:
  uint16_t loopLimit;
  uint16_t loopsDone = 0;
  uint8_t dash;
  D3DXVECTOR3 lastTargetPosition{0.0f, 0.0f, 0.0f};
};

class TEnemyAttackState : public TEnemyState {
 public:
  TEnemyAttackState(TCharacter* owner, uint32_t motion);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;
  uint8_t GetActionKind() const override { return 1; }

  uint32_t GetMotion() const { return motion; }

 private:
  uint32_t motion;
};
