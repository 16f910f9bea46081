// The hero's guard reaction (motion 100) after a guarded hit that left it
// standing. The hero of class 0x40 can answer it with its class skill: a dual
// input queued meanwhile that the class can pay for starts the counter at
// once.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

class THeroDamageState : public THeroState {
 public:
  static constexpr uint32_t GuardMotion = 100;

  explicit THeroDamageState(TCharacter* owner) : THeroState(owner) {}

  void Enter() override { StartMotion(GuardMotion); }
  bool UpdateLogic() override;
  bool UpdateMovement() override { return ApplyHeroGravity(); }
  bool UpdateMotion() override { return AdvanceHeroMotion(); }
  void Leave() override {}
};
