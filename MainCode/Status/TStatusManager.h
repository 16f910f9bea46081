// The owner of the hero status, of the monster data of every monster kind and
// of the live statuses of field enemies and allies by character id.
#pragma once

#include <cstdint>
#include <map>

#include "Status/TAllyStatus.h"
#include "Status/TEnemyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TMonsterData.h"
#include "Status/TMonsterModel.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Utility {
class CFileSystemManager;
}

class TStatusManager {
 public:
  using MonsterDataMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TMonsterData>>;

  // Reads "EnemyStatus.tbl" through the game's resource file systems.
  TStatusManager();
  // Reads it through the file systems given; a missing table raises, naming
  // it. A damaged row ends the table, the rows before it kept (logged); a
  // later row of one id replaces the earlier one.
  explicit TStatusManager(vornSDK::Utility::CFileSystemManager& fileSystems);
  virtual ~TStatusManager() = default;

  THeroStatus* GetHeroStatus() { return &heroStatus; }
  // Every monster kind by monster id, ascending.
  MonsterDataMap& GetMonsterDataTable() { return monsterDataById; }
  // The record of a monster kind; CNullPointerException for an unknown id.
  TMonsterData* GetMonsterData(uint32_t monsterId);
  // The shared model set of a monster kind; filed by hand until the model
  // table is read. An unknown kind raises CNullPointerException "null".
  TMonsterModel& GetMonsterModel(uint32_t monsterId);
  void FileMonsterModel(uint32_t monsterId, const vornSDK::VTL::smart_ptr<TMonsterModel>& model);
  // New game: the hero status starts over; the monster data stays.
  void Reset();
  // Removes the live status filed under the character id.
  void RemoveStatus(uint32_t id);

  // The live statuses of field enemies by character id.
  bool HasEnemyStatus(uint32_t id) const { return enemyStatuses.count(id) != 0; }
  // An id without a status gives an empty pointer.
  vornSDK::VTL::smart_ptr<TEnemyStatus> GetEnemyStatus(uint32_t id) const;
  void AddEnemyStatus(uint32_t id, const vornSDK::VTL::smart_ptr<TEnemyStatus>& status);

  // The statuses of the monsters on the hero's side by character id; a status
  // already under the id is replaced. An id without one raises
  // CNullPointerException "null".
  void AddAllyStatus(uint32_t id, const vornSDK::VTL::smart_ptr<TAllyStatus>& status);
  TAllyStatus* GetAllyStatus(uint32_t id) const;
  bool HasAllyStatus(uint32_t id) const { return allyStatuses.count(id) != 0; }

 private:
  THeroStatus heroStatus;
  MonsterDataMap monsterDataById;
  std::map<uint32_t, vornSDK::VTL::smart_ptr<TMonsterModel>> monsterModels;
  std::map<uint32_t, vornSDK::VTL::smart_ptr<TEnemyStatus>> enemyStatuses;
  std::map<uint32_t, vornSDK::VTL::smart_ptr<TAllyStatus>> allyStatuses;
};

// The singleton, made on first use.
TStatusManager* GetStatusManager();
void ReleaseStatusManager();
