// One monster kind as "EnemyStatus.tbl" describes it; for now the fields the
// enemy book, the interface and the field objects read.
#pragma once

#include <cstdint>
#include <string>

class TMonsterData {
 public:
  virtual ~TMonsterData() = default;

  uint32_t MonsterId = 0;
  // The monster's number in the enemy book; 0 when it has no page there.
  uint32_t BookNumber = 0;
  std::string Name;
  // The model part above which effects, popups and the interface's markers of
  // the monster are placed.
  uint16_t MarkerPart = 0;
  float Scale = 1.0f;
  // The voice bank's table; empty for none.
  std::string VoiceBank;
  // Not 0: a field monster of body-collision rank 3.
  uint8_t RankFlag = 0;
  float Radius = 0.5f;
  // Not 0: shown on the minimap.
  uint8_t MinimapFlag = 0;
  // The global flag that must be set before the monster appears as a boss of
  // the extra dungeon; 0 for none.
  uint32_t AppearanceFlag = 0;
  // When a pop point forgets a surviving monster of this kind: 0 the hero
  // leaves the map, 1 the dungeons, 2 after a night's rest; other values never.
  uint8_t PersistenceKind = 0xFF;
};
