// What the hero's neutral (dungeon) and town states share: they start
// standing, give up the check press when they leave, walk with the same
// motions, and take the menu button the same way.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

class THeroFieldState : public THeroState {
 public:
  static constexpr uint32_t StandMotion = 0;
  static constexpr uint32_t WalkStartMotion = 1;
  static constexpr uint32_t WalkMotion = 2;
  static constexpr float TurnRate = 0.3f;

  explicit THeroFieldState(TCharacter* owner) : THeroState(owner) {}

  void Enter() override { StartMotion(StandMotion); }
  void Leave() override;

 protected:
  bool IsStandingOrWalking() const { return CurrentMotion() <= WalkMotion; }
  // Standing without a direction; walking (from its start motion) with one.
  void ChooseWalkMotion(uint8_t direction);
  // Turns toward the pad's walking direction.
  void TurnToWalk();
  // The menu button pressed this frame with the hero on the ground and no
  // event running opens the main menu; otherwise this frame's check press is
  // offered to the field objects.
  void TakeMenuButton();
};
