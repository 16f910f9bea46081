/*
 * Answers two questions of the map from the status manager, which is looked up again at each call.
 */
#include "Status/StatusMapReadings.h"

#include "Map/MapReadings.h"
#include "Status/TStatusManager.h"

namespace {

bool EnemyShown(uint32_t characterId) {
  TStatusManager* statuses = GetStatusManager();
  // An id without an enemy status counts as not shown, before any status is fetched.
  if (!statuses->HasEnemyStatus(characterId)) return false;
  const TEnemyStatus* status = statuses->GetEnemyStatus(characterId);
  return status->MonsterData && status->MonsterData->ShownOnMap != 0;
}

bool MarkersEverywhere() { return GetStatusManager()->GetHeroStatus()->HasPassive(2); }

}  // namespace

void InstallStatusMapReadings() {
  MapReadings.enemyShown = &EnemyShown;
  MapReadings.markersEverywhere = &MarkersEverywhere;
}
