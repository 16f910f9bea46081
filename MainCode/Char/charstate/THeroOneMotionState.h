// The common stand-in of the hero's battle states until they are built: the
// state plays its first motion once, then hands the hero back to the neutral
// state with the attack-input queue emptied. Every leave ends the hits the
// battle method still owns. Each kind says once, through the log, that it is
// partial.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

class THeroOneMotionState : public THeroState {
 public:
  // `name` is the kind's own class name (a literal), for the log.
  THeroOneMotionState(TCharacter* owner, uint32_t motion, const char* name);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override { return ApplyHeroGravity(); }
  bool UpdateMotion() override { return AdvanceHeroMotion(); }
  void Leave() override;
  // Attacking, for the monsters that watch the hero.
  uint8_t GetActionKind() const override { return 1; }

  uint32_t GetFirstMotion() const { return firstMotion; }

 private:
  uint32_t firstMotion;
  const char* name;
};
