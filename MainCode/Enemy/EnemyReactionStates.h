// The states a hit or an ailment hands a field enemy: the damage reactions,
// faint, frozen, petrified (and shattering), death and the change of sides.
// For now each plays its first motion (TPartialMonsterState) with its real
// query answers, so that further hits and the AI read them as they will; the
// monster states complete them.
#pragma once

#include <cstdint>

#include "Enemy/TPartialMonsterState.h"

class TEnemyDamageState : public TPartialMonsterState {
 public:
  // Reaction 1 to 10 (8, 9 and 10 continue a reaction: they become 5, 3 and
  // 4), the knock-back force and the launch height.
  TEnemyDamageState(TCharacter* owner, uint8_t reaction, float force, uint16_t lift);
  // The next decision is the after-damage one unless a kind-2 ailment runs.
  void Enter() override;
  uint8_t GetHitReaction() const override { return reaction; }
  uint8_t GetActionKind() const override { return 2; }
  uint8_t GetReaction() const { return reaction; }
  float GetForce() const { return force; }
  uint16_t GetLift() const { return lift; }

 private:
  uint8_t reaction;
  float force;
  uint16_t lift;
};

class TEnemyFaintState : public TPartialMonsterState {
 public:
  explicit TEnemyFaintState(TCharacter* owner) : TPartialMonsterState(owner, "TEnemyFaintState", 22) {}
  void Enter() override;
  uint8_t GetHitReaction() const override { return 1; }
  uint8_t GetGuardKind() const override { return 1; }
};

class TEnemyFrozenState : public TPartialMonsterState {
 public:
  explicit TEnemyFrozenState(TCharacter* owner) : TPartialMonsterState(owner, "TEnemyFrozenState", KeepMotion) {}
  void Enter() override;
  uint8_t GetHitReaction() const override { return 1; }
  uint8_t GetGuardKind() const override { return 3; }
};

class TEnemyPetrifiedState : public TPartialMonsterState {
 public:
  // Petrified (the value is not used).
  TEnemyPetrifiedState(TCharacter* owner, uint32_t unused);
  // Shattering.
  explicit TEnemyPetrifiedState(TCharacter* owner);
  uint8_t GetHitReaction() const override { return shattering ? 15 : 1; }
  uint8_t GetGuardKind() const override { return 4; }
  bool IsShattering() const { return shattering; }

 private:
  bool shattering;
};

class TEnemyDeathState : public TPartialMonsterState {
 public:
  // The hit reaction the enemy died in; 1 and 2 become 3 and 4.
  TEnemyDeathState(TCharacter* owner, uint8_t reaction);
  uint8_t GetHitReaction() const override { return 15; }
  uint8_t GetActionKind() const override { return 3; }
  bool IsDisengaged() const override { return true; }
  uint8_t GetReaction() const { return reaction; }

 private:
  uint8_t reaction;
};

class TEnemySideChangeState : public TPartialMonsterState {
 public:
  TEnemySideChangeState(TCharacter* owner, uint32_t controlValue)
      : TPartialMonsterState(owner, "TEnemySideChangeState", KeepMotion), controlValue(controlValue) {}
  bool IsDisengaged() const override { return true; }
  uint32_t GetControlValue() const { return controlValue; }

 private:
  uint32_t controlValue;
};
