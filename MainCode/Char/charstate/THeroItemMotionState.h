// The use of item 9001 in a dungeon: motion 118, and at its frame 15 an
// effect at the hero that carries hits of the hero's level.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

class THeroItemMotionState : public THeroState {
 public:
  static constexpr uint32_t ItemId = 9001;
  static constexpr uint32_t UseMotion = 118;
  static constexpr uint32_t HitFrame = 15;
  static constexpr uint32_t HitEffect = 465;

  explicit THeroItemMotionState(TCharacter* owner) : THeroState(owner) {}

  void Enter() override { StartMotion(UseMotion); }
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override { return AdvanceHeroMotion(); }
  // The presses made meanwhile are dropped.
  void Leave() override;
};
