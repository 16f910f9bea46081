#include "HitEffect/EffectTables.h"

#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Global/SharedServices.h"
#include "HitEffect/TCollisionEffectTable.h"
#include "HitEffect/TEffectTable.h"
#include "Utility/vornFileSystemManager.h"

using namespace vornSDK;

// Each start reads the tables anew: a second game in one process (the tests)
// must not keep the rows of the first one's archives.
void LoadEffectTables() {
  SetEffectTable(vornSDK::VTL::smart_ptr<TEffectTable>(new TEffectTable(*ResourceFileSystems)));
}

void LoadCollisionEffectTable() {
  constexpr const char* name = "CollisionEffect.tbl";
  ClearCollisionEffectTable();
  // A missing or damaged table leaves effects without (some) collision rows.
  if (!ResourceFileSystems) return;
  VTL::smart_ptr<Common::IByteStream> stream = ResourceFileSystems->OpenByName(name);
  if (!stream) {
    Common::WriteLogLine(Common::MakeString("%s: not in the mounted archives; effects do not collide", name),
                         "LoadCollisionEffectTable");
    return;
  }
  if (!ReadCollisionEffectTable(*stream)) {
    Common::WriteLogLine(Common::MakeString("%s: damaged after %lu rows; those rows are kept", name,
                                            static_cast<unsigned long>(GetCollisionEffectRows().size())),
                         "LoadCollisionEffectTable");
  }
}
