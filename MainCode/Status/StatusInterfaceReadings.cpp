// The interface's readings that the statuses own: the target label's enemy,
// the gauges over the monsters on the hero's side, and the time left while
// the hero is of the extra class.
#include "Status/StatusInterfaceReadings.h"

#include "Char/TCharacter.h"
#include "Field/TFieldManager.h"
#include "Interface/InterfaceReadings.h"
#include "Status/TStatusManager.h"

namespace {

bool ReadTargetInfo(uint32_t characterId, TTargetInfo& info) {
  TStatusManager& statuses = *GetStatusManager();
  if (!statuses.HasEnemyStatus(characterId)) return false;
  const TEnemyStatus* status = statuses.GetEnemyStatus(characterId);
  info.name = status->MonsterData ? status->MonsterData->Name : std::string();
  info.level = status->Level;
  info.hp = status->Hp;
  info.maxHp = status->MaxHp;
  return true;
}

void ReadGauges(std::vector<TAllyGauge>& gauges) {
  gauges.clear();
  TStatusManager& statuses = *GetStatusManager();
  for (const auto& [id, ally] : *GetFieldManager()->GetAllies()) {
    if (ally->GetBodyRank() == 0) continue;
    const TAllyStatus& status = *statuses.GetAllyStatus(id);
    TAllyGauge gauge;
    gauge.at = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // A missing part raises the holder's CNullPointerException.
    ally->GetPart(status.MonsterData->MarkerPart)->GetPositionRelativeTo(nullptr, gauge.at);
    gauge.hp = status.Hp;
    gauge.maxHp = status.MaxHp;
    gauges.push_back(gauge);
  }
}

bool ReadTimeLeft(uint32_t& frames) {
  if (!GetStatusManager()->GetHeroStatus()->IsExtraClass()) return false;
  frames = *GetFieldManager()->GetTimeLeft();
  return true;
}

}  // namespace

void InstallStatusInterfaceReadings() {
  InterfaceReadings.targetInfo = &ReadTargetInfo;
  InterfaceReadings.allyGauges = &ReadGauges;
  InterfaceReadings.extraTimeLeft = &ReadTimeLeft;
}
