// The states that carry out a field enemy's actions while it has a target:
// moves (turn, step forward, back or aside), the dash, the chase and the
// attack. For now each plays its first motion (TPartialMonsterState); the
// monster states complete them.
#pragma once

#include <cstdint>

#include "Enemy/TPartialMonsterState.h"

class TEnemyStatus;

class TEnemyMoveState : public TPartialMonsterState {
 public:
  // The action code as drawn (its bit 28 marks the "_M" variants) and the
  // repetitions of its motion.
  TEnemyMoveState(TCharacter* owner, uint32_t code, uint8_t repetitions);

  void Enter() override;

  uint32_t GetCode() const { return code; }
  uint8_t GetRepetitions() const { return repetitions; }
  uint8_t GetAttackCheck() const { return attackCheck; }
  uint8_t GetVariant() const { return variant; }

 private:
  uint8_t repetitions;
  uint32_t code;
  uint16_t repetitionsLeft;
  uint8_t attackCheck;
  uint8_t variant;
  TEnemyStatus* status;
};

class TEnemyDashState : public TPartialMonsterState {
 public:
  TEnemyDashState(TCharacter* owner, uint16_t loopLimit);
  uint16_t GetLoopLimit() const { return loopLimit; }

 private:
  uint16_t loopLimit;
};

class TEnemyChaseState : public TPartialMonsterState {
 public:
  TEnemyChaseState(TCharacter* owner, uint16_t loopLimit, uint8_t dash);
  uint16_t GetLoopLimit() const { return loopLimit; }
  uint8_t GetDash() const { return dash; }

 private:
  uint16_t loopLimit;
  uint8_t dash;
};

class TEnemyAttackState : public TPartialMonsterState {
 public:
  TEnemyAttackState(TCharacter* owner, uint32_t motion);
  uint8_t GetActionKind() const override { return 1; }
};
