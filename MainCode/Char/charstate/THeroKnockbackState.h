// The hero thrown off by a hit: by its weight a flinch (1, 2), a slide back
// (3), a heavy flinch (4), a launch (5, 6), a knock-down with a bounce (7) or
// the bounce itself (8), each with its hit voice; weights 9 and 10 turn the
// reaction that plays into 3 and 4. A knock-down ends in THeroDownState,
// everything else in the neutral state. The hero of class 0x200 can answer a
// light flinch with its class skill.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

class THeroKnockbackState : public THeroState {
 public:
  THeroKnockbackState(TCharacter* owner, uint8_t weight, float strength, uint16_t lift);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  // Empties the attack-input queue.
  void Leave() override;
  // The weight: a reaction of weight 6 or 7 is not broken off by another.
  uint8_t GetHitReaction() const override { return weight; }

  uint8_t GetWeight() const { return weight; }

 private:
  void Launch();
  // The counter of class 0x200 out of a light flinch.
  bool TryClassCounter();

  uint8_t weight;
  float strength;
  uint16_t lift;
  uint32_t airborneFrames = 0;
  uint32_t landedAtStart = 0;
};

// The hero lies on the ground and gets up, out of reach of hits, then goes
// back to the neutral state.
class THeroDownState : public THeroState {
 public:
  static constexpr uint16_t NoHitFrames = 90;

  THeroDownState(TCharacter* owner, uint32_t startingMotion);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}
  uint8_t GetHitReaction() const override { return 15; }

 private:
  uint32_t startingMotion;
  uint16_t downLoops = 10;
};
