// The check action: the check button pressed with a direction held plays
// motion 109 with its sound. Attack presses meanwhile wait in the queue for
// the neutral state.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

class THeroCheckActionState : public THeroState {
 public:
  static constexpr uint32_t CheckMotion = 109;
  static constexpr uint32_t CheckSe = 1104;

  explicit THeroCheckActionState(TCharacter* owner) : THeroState(owner) {}

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override { return ApplyHeroGravity(); }
  bool UpdateMotion() override { return AdvanceHeroMotion(); }
  void Leave() override {}
};
