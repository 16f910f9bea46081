// Monster kinds filed by hand in the status manager's monster data, for tests
// whose monsters need a kind and nothing of the table. Header only.
#pragma once

#include <cstdint>

#include "Status/TStatusManager.h"
#include "VTL/smart_ptr.h"

namespace vorn_test {

// A kind of the id with every value at its default (replacing one filed
// before); the manager keeps it.
inline TMonsterData* FileMonsterKind(uint32_t monsterId) {
  vornSDK::VTL::smart_ptr<TMonsterData> kind(new TMonsterData);
  kind->MonsterId = monsterId;
  GetStatusManager()->GetMonsterDataTable()[monsterId] = kind;
  return kind.get();
}

}  // namespace vorn_test
