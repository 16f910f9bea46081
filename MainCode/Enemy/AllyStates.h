// The states of a monster on the hero's side that its think dispatcher and
// its hits start: the moves, the dash, the attack and the guard, the
// entrances, idling and following, the hit reactions, the death and the
// revert of a won-over monster. Idling, the reactions and the leaving states
// still play only their first motion (TPartialMonsterState) with their real
// query answers.
#pragma once

#include <cstdint>

#include "Enemy/AllyActionStates.h"
#include "Enemy/AllyEntranceStates.h"
#include "Enemy/TPartialMonsterState.h"

class TAllyStatus;

// Idling and following answer the hit test's guard flag with the hired byte.
class TAllyIdleState : public TPartialMonsterState {
 public:
  TAllyIdleState(TCharacter* owner, const char* name);
  bool IsDisengaged() const override { return true; }
  bool GetHitFlag() const override;

 private:
  TAllyStatus* status;
};

class TAllyNeutralState : public TAllyIdleState {
 public:
  explicit TAllyNeutralState(TCharacter* owner) : TAllyIdleState(owner, "TAllyNeutralState") {}
};

class TAllyFollowState : public TAllyIdleState {
 public:
  explicit TAllyFollowState(TCharacter* owner) : TAllyIdleState(owner, "TAllyFollowState") {}
};

class TAllyDamageState : public TPartialMonsterState {
 public:
  TAllyDamageState(TCharacter* owner, uint8_t reaction, float strength, uint16_t power);
  uint8_t GetHitReaction() const override { return reaction; }
  uint8_t GetActionKind() const override { return 2; }
  float GetStrength() const { return strength; }
  uint16_t GetPower() const { return power; }

 private:
  uint8_t reaction;
  float strength;
  uint16_t power;
};

class TAllyAilment1State : public TPartialMonsterState {
 public:
  explicit TAllyAilment1State(TCharacter* owner) : TPartialMonsterState(owner, "TAllyAilment1State", 22) {}
  uint8_t GetHitReaction() const override { return 1; }
  uint8_t GetGuardKind() const override { return 1; }
};

class TAllyAilment3State : public TPartialMonsterState {
 public:
  explicit TAllyAilment3State(TCharacter* owner) : TPartialMonsterState(owner, "TAllyAilment3State", KeepMotion) {}
  uint8_t GetHitReaction() const override { return 1; }
  uint8_t GetGuardKind() const override { return 3; }
};

class TAllyDeathState : public TPartialMonsterState {
 public:
  // The hit reaction the monster died in: 1 and 2 become 3 and 4; 15 (its
  // lifetime ran out) plays motion 0.
  TAllyDeathState(TCharacter* owner, uint8_t reaction);
  uint8_t GetHitReaction() const override { return 15; }
  uint8_t GetActionKind() const override { return 3; }
  uint8_t GetReaction() const { return reaction; }

 private:
  uint8_t reaction;
};

class TAllyRevertState : public TPartialMonsterState {
 public:
  explicit TAllyRevertState(TCharacter* owner) : TPartialMonsterState(owner, "TAllyRevertState", 0) {}
};
