// A "PopPoint.tbl" row: how many enemies a pop point holds, which monsters at
// which levels, how long it waits between them and on which world event it is
// refilled. A row is 51 bytes of scrambled values.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/vornByteStream.h"

struct TPopPointRecord {
  // Refill events: the hero leaves the map, the dungeons; a night passes.
  static constexpr uint8_t OnLeave = 0;
  static constexpr uint8_t OnDropDungeon = 1;
  static constexpr uint8_t OnElapse = 2;

  // False at the first value that does not read.
  bool ReadRow(vornSDK::Common::IByteStream& stream);

  uint32_t tableId = 0;
  // The most enemies the point holds at once, queued plus alive.
  uint16_t maxEntries = 0;
  // Matching refill events per refill; 0: never refilled.
  uint16_t refillInterval = 0;
  uint16_t refillAttempts = 0;
  // After each spawn the point waits this many matching refill events.
  uint16_t blockMin = 0;
  uint16_t blockMax = 0;
  // Frames before a spawn.
  uint32_t waitMin = 0;
  uint32_t waitMax = 0;
  // The row's nonzero monster ids, in file order.
  std::vector<uint32_t> monsterIds;
  // Allows the special entry (one of monsters 5100 to 5105).
  bool special = false;
  uint16_t levelMin = 0;
  uint16_t levelMax = 0;
  uint8_t refillEvent = 0;
  // 0: every slot is filled; else a slot stays empty when a draw in [0, 99)
  // is at most ten times this.
  float emptyChance = 0;
};
