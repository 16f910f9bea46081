// Monster kinds filed by hand in the status manager's monster data, for tests
// whose monsters need a kind and nothing of the table. Header only.
#pragma once

#include <cstdint>

#include "Status/TStatusManager.h"
#include "VTL/smart_ptr.h"

namespace vorn_test {

// A kind of the id with every value at its default; the manager keeps it.
// One filed before is reset in place, not replaced: statuses made for it
// keep a plain pointer to their kind, as they do to the table's rows.
inline TMonsterData* FileMonsterKind(uint32_t monsterId) {
  vornSDK::VTL::smart_ptr<TMonsterData>& kind = GetStatusManager()->GetMonsterDataTable()[monsterId];
  if (kind.get() == nullptr) {
    kind = vornSDK::VTL::smart_ptr<TMonsterData>(new TMonsterData);
  } else {
    *kind = TMonsterData();
  }
  kind->MonsterId = monsterId;
  return kind.get();
}

}  // namespace vorn_test
