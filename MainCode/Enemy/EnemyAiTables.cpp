/*
 * Fills the two AI tables: each loader empties its table, then hands LoadTable the reader that
 * parses the opened stream.
 */
#include "Enemy/EnemyAiTables.h"

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornNotFound.h"
#include "Common/vornString.h"
#include "Enemy/TEnemyAiTable.h"
#include "Enemy/TEnemyAttackAiTable.h"
#include "Global/SharedServices.h"
#include "Utility/vornFileSystemManager.h"

using namespace vornSDK;

namespace {

template <class Read>
void LoadTable(const char* name, const char* loader, Read read) {
  VTL::smart_ptr<Common::IByteStream> stream;
  // Without resource file systems the stream stays empty, so that case ends in the same NotFound
  // as a missing table.
  if (ResourceFileSystems) stream = ResourceFileSystems->OpenByName(name);
  if (!stream) Common::RaiseNotFound(name, Common::MountedArchives, __FILE__, __LINE__);
  if (!read(*stream)) {
    Common::WriteLogLine(Common::MakeString("%s: damaged; the rows before the damage are kept", name), loader);
  }
}

}  // namespace

void LoadEnemyAiTable() {
  // Clearing comes first, so a failed open leaves no rows of an earlier load.
  ClearEnemyAiTable();
  LoadTable("EnemyAi.tbl", "LoadEnemyAiTable", ReadEnemyAiTable);
}

void LoadEnemyAttackAiTable() {
  ClearEnemyAttackAiTable();
  LoadTable("EnemyAttackAi.tbl", "LoadEnemyAttackAiTable", ReadEnemyAttackAiTable);
}
