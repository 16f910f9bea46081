// What the hero's states need to run a weapon skill: the combo's motions, the
// counter stance flag and the cost paid from the weapon's durability.
#pragma once

#include <cstdint>

struct TSkillTableRecord {
  // The only skill played as a counter stance.
  static constexpr uint32_t CounterSkillId = 6201;

  // The combo's steps in order; 0 ends the chain early.
  uint32_t motions[4] = {};
  uint8_t counter = 0;
  uint32_t cost = 0;
};
