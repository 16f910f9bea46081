// What the enemy AI answers: an action code and its parameter (repetitions,
// loops or frames, as the state that carries the action reads it). The codes
// are two runs, 1-6 and 0x10000002-0x1000000a; the "_M" ones carry bit 28.
#pragma once

#include <cstdint>

inline constexpr uint32_t ENEMY_FIRST = 1;
inline constexpr uint32_t ENEMY_TURN = 2;
inline constexpr uint32_t ENEMY_FRONT = 3;
inline constexpr uint32_t ENEMY_BACK = 4;
inline constexpr uint32_t ENEMY_SIDE = 5;
inline constexpr uint32_t ENEMY_DASH = 6;
inline constexpr uint32_t ENEMY_TURN_M = 0x10000002;
inline constexpr uint32_t ENEMY_FRONT_M = 0x10000003;
inline constexpr uint32_t ENEMY_BACK_M = 0x10000004;
inline constexpr uint32_t ENEMY_SIDE_M = 0x10000005;
inline constexpr uint32_t ENEMY_CHASE_DASH = 0x10000006;
inline constexpr uint32_t ENEMY_CHASE_MOVE = 0x10000007;
inline constexpr uint32_t ENEMY_NONTURN = 0x10000008;
inline constexpr uint32_t ENEMY_FIND = 0x10000009;
inline constexpr uint32_t ENEMY_TARGETLOST = 0x1000000a;

struct EnemyAiAction {
  uint32_t code = 0;
  uint16_t param = 0;
};

inline bool operator==(const EnemyAiAction& a, const EnemyAiAction& b) {
  return a.code == b.code && a.param == b.param;
}

// The code of one of the fifteen action names of "EnemyAi.tbl"; 0 for any
// other text.
uint32_t EnemyAiActionCode(const char* name);
