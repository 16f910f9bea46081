// One monster kind as "EnemyStatus.tbl" describes it; for now the fields the
// enemy book and the interface read.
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
};
