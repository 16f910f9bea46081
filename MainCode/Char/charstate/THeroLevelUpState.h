// The celebration of a level-up in a dungeon, started by the neutral state
// when the hero is idle: motion 121 under an effect and 120 frames without
// hits, then motion 122 with the notice of the new level and of everything
// learned with it, then back to the neutral state with 40 frames without
// hits left.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

class THeroLevelUpState : public THeroState {
 public:
  static constexpr uint32_t CheerMotion = 121;
  static constexpr uint32_t NoticeMotion = 122;
  static constexpr uint16_t NoHitFrames = 120;
  static constexpr uint16_t NoHitFramesAfter = 40;
  static constexpr uint32_t CheerSe = 26;
  static constexpr uint32_t CheerEffect = 275;

  explicit THeroLevelUpState(TCharacter* owner) : THeroState(owner) {}

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override { return ApplyHeroGravity(); }
  bool UpdateMotion() override;
  // Also when another state takes over early.
  void Leave() override;
};
