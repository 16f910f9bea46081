// The use of item 9002 in a dungeon: motion 123, then 124, then back to the
// neutral state. The change to 124 happens in the end step that reaches the
// last frame of 123, so the logic step never sees 123 at its end.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

class THeroItemUseState : public THeroState {
 public:
  static constexpr uint32_t ItemId = 9002;
  static constexpr uint32_t UseMotion = 123;
  static constexpr uint32_t FinishMotion = 124;

  explicit THeroItemUseState(TCharacter* owner) : THeroState(owner) {}

  void Enter() override { StartMotion(UseMotion); }
  bool UpdateLogic() override;
  bool UpdateMovement() override { return ApplyHeroGravity(); }
  bool UpdateMotion() override;
  // The presses made meanwhile are dropped.
  void Leave() override;
};
