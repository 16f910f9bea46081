#include "Status/TStatusManager.h"

#include "Common/ReadGameTable.h"
#include "Common/vornException.h"
#include "Global/PartialNotice.h"
#include "Global/SharedServices.h"
#include "Utility/vornFileSystemManager.h"

namespace {
vornSDK::VTL::smart_ptr<TStatusManager> statusManager;
}

TStatusManager::TStatusManager() : TStatusManager(*ResourceFileSystems) {}

TStatusManager::TStatusManager(vornSDK::Utility::CFileSystemManager& fileSystems) {
  ReadGameTable<TMonsterRow>(fileSystems, "EnemyStatus.tbl", "TStatusManager", [this](const TMonsterRow& row) {
    monsterDataById[row.record.MonsterId] = vornSDK::VTL::smart_ptr<TMonsterData>(new TMonsterData(row.record));
  });
}

TMonsterData* TStatusManager::GetMonsterData(uint32_t monsterId) {
  const auto found = monsterDataById.find(monsterId);
  if (found == monsterDataById.end()) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  return found->second.operator->();
}

TMonsterModel& TStatusManager::GetMonsterModel(uint32_t monsterId) {
  LogPartialOnce("TStatusManager::GetMonsterModel", "the monster model sets are filed by hand");
  const auto found = monsterModels.find(monsterId);
  if (found == monsterModels.end()) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  return *found->second;
}

void TStatusManager::FileMonsterModel(uint32_t monsterId, const vornSDK::VTL::smart_ptr<TMonsterModel>& model) {
  monsterModels[monsterId] = model;
}

void TStatusManager::Reset() { heroStatus.Reset(); }

void TStatusManager::RemoveStatus(uint32_t id) {
  LogPartialOnce("TStatusManager::RemoveStatus", "only the statuses filed by hand are live yet");
  if (enemyStatuses.erase(id) == 0) allyStatuses.erase(id);
}

vornSDK::VTL::smart_ptr<TEnemyStatus> TStatusManager::GetEnemyStatus(uint32_t id) const {
  const auto found = enemyStatuses.find(id);
  return found == enemyStatuses.end() ? vornSDK::VTL::smart_ptr<TEnemyStatus>() : found->second;
}

void TStatusManager::AddEnemyStatus(uint32_t id, const vornSDK::VTL::smart_ptr<TEnemyStatus>& status) {
  enemyStatuses[id] = status;
}

void TStatusManager::AddAllyStatus(uint32_t id, const vornSDK::VTL::smart_ptr<TAllyStatus>& status) {
  allyStatuses[id] = status;
}

TAllyStatus* TStatusManager::GetAllyStatus(uint32_t id) const {
  LogPartialOnce("TStatusManager::GetAllyStatus", "the ally statuses are filed by hand; none is spawned yet");
  const auto found = allyStatuses.find(id);
  if (found == allyStatuses.end()) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  return found->second.operator->();
}

TStatusManager* GetStatusManager() {
  if (!statusManager) statusManager = vornSDK::VTL::smart_ptr<TStatusManager>(new TStatusManager);
  return statusManager.operator->();
}

void ReleaseStatusManager() { statusManager.reset(); }
