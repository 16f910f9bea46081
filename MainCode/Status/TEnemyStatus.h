// The status of a field enemy; for now the fields the target label and the
// field's target searches read.
#pragma once

#include <cstdint>

#include "Status/TMonsterData.h"
#include "VTL/smart_ptr.h"

class TEnemyStatus {
 public:
  virtual ~TEnemyStatus() = default;

  // Not 0 while the enemy has a target; set by hand until the enemy statuses
  // track their targets.
  uint8_t IsTargetFound() const;

  uint32_t level = 0;
  uint32_t hp = 0;
  uint32_t maxHp = 0;
  uint8_t targetFound = 0;
  // The monster kind's record (its name); may be empty.
  vornSDK::VTL::smart_ptr<TMonsterData> monsterData;
};
