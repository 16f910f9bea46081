// The target label's reading of the status manager's enemy statuses.
#include "Interface/TTargetLabel.h"
#include "Status/TStatusManager.h"

bool FindTargetInfo(uint32_t characterId, TTargetInfo& info) {
  TStatusManager& statuses = *GetStatusManager();
  if (!statuses.HasEnemyStatus(characterId)) return false;
  const TEnemyStatus* status = statuses.GetEnemyStatus(characterId);
  info.name = status->monsterData ? status->monsterData->Name : std::string();
  info.level = status->level;
  info.hp = status->hp;
  info.maxHp = status->maxHp;
  return true;
}
