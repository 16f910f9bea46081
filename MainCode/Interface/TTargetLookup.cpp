// The target label's reading of the status manager's enemy statuses.
#include "Interface/TTargetLabel.h"
#include "Status/TStatusManager.h"

bool FindTargetInfo(uint32_t characterId, TTargetInfo& info) {
  TStatusManager& statuses = *GetStatusManager();
  if (!statuses.HasEnemyStatus(characterId)) return false;
  const TEnemyStatus* status = statuses.GetEnemyStatus(characterId);
  info.name = status->MonsterData ? status->MonsterData->Name : std::string();
  info.level = status->Level;
  info.hp = status->Hp;
  info.maxHp = status->MaxHp;
  return true;
}
