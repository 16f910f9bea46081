// What the hero's magic state needs to cast a ring magic: its casting motions
// (a row of the hero's magic motion table), how it loops and fires its shots,
// the cost paid from the ring's durability and the voice it plays.
#pragma once

#include <cstdint>

struct TMagicTableRecord {
  uint32_t magicId = 0;
  uint32_t castingKind = 0;
  // Loops without a volley before the magic ends.
  uint16_t loopCount = 0;
  // Shots in all.
  uint16_t shotCount = 0;
  // Loops between volleys.
  uint8_t volleyInterval = 0;
  uint8_t shotsPerVolley = 0;
  // Shots fired without a further press of the ring button.
  uint8_t freeShots = 0;
  uint32_t cost = 0;
  uint32_t voiceId = 0;
};
