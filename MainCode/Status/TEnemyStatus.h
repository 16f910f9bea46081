// The status of a field enemy; for now the fields the target label reads.
#pragma once

#include <cstdint>

#include "Status/TMonsterData.h"
#include "VTL/smart_ptr.h"

class TEnemyStatus {
 public:
  virtual ~TEnemyStatus() = default;

  uint32_t level = 0;
  uint32_t hp = 0;
  uint32_t maxHp = 0;
  // The monster kind's record (its name); may be empty.
  vornSDK::VTL::smart_ptr<TMonsterData> monsterData;
};
