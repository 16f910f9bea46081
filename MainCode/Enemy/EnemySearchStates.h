// The states in which a field enemy has no engaged target: the search, the
// wandering after a lost target and the short alert after an unseen attacker.
// Hits find them disengaged. For now each plays its first motion
// (TPartialMonsterState); the monster states complete them.
#pragma once

#include "Enemy/TPartialMonsterState.h"

class TEnemyFindState : public TPartialMonsterState {
 public:
  explicit TEnemyFindState(TCharacter* owner) : TPartialMonsterState(owner, "TEnemyFindState", 0) {}
  bool IsDisengaged() const override { return true; }
};

class TEnemyTargetLostState : public TPartialMonsterState {
 public:
  explicit TEnemyTargetLostState(TCharacter* owner) : TPartialMonsterState(owner, "TEnemyTargetLostState", 3) {}
  bool IsDisengaged() const override { return true; }
};

class TEnemyAlertState : public TPartialMonsterState {
 public:
  explicit TEnemyAlertState(TCharacter* owner) : TPartialMonsterState(owner, "TEnemyAlertState", 1) {}
  bool IsDisengaged() const override { return true; }
};
