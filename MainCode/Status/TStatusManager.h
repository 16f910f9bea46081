// The owner of the hero status, of the monster data of every monster kind, of
// the shared model set of each kind and of the live statuses of field enemies
// and allies by character id. A registered status lives while it is filed
// (unless someone holds a counted reference); the monster data and the model
// sets live as long as the manager.
#pragma once

#include <cstdint>
#include <map>

#include "Common/TOnceLog.h"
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
  // The shared model set of a monster kind, built on its first request: the
  // kind's mesh (its animation file as the motions) with the part draw pass,
  // its texture on the first subset when it names one, its animation list,
  // extension frame file and body radius. A kind missing from the monster
  // data raises CNullPointerException "null"; a missing mesh file raises
  // naming it.
  TMonsterModel* GetMonsterModel(uint32_t monsterId);
  // Files a model set made elsewhere (built from parts, as the tests do).
  void FileMonsterModel(uint32_t monsterId, const vornSDK::VTL::smart_ptr<TMonsterModel>& model);
  // New game: the hero status starts over, both registries are emptied and
  // the notes forgotten; the monster data and the model sets stay.
  void Reset();
  // The notes about monster kinds met in play (a model without a mark's part,
  // an AI without its list), each told once a game.
  TOnceLog& GetNotes() { return notes; }
  // Removes the live status filed under the character id: the field enemy's
  // when there is one, else the ally's; nothing when neither is filed.
  void RemoveStatus(uint32_t id);

  // The live statuses of field enemies by character id; a status already
  // under the id is replaced.
  bool HasEnemyStatus(uint32_t id) const { return enemyStatuses.count(id) != 0; }
  // An id without a status raises CNullPointerException "null".
  TEnemyStatus* GetEnemyStatus(uint32_t id) const;
  // The same entry as a counted reference, which keeps the status alive after
  // it leaves the registry; empty for an id without a status.
  vornSDK::VTL::smart_ptr<TEnemyStatus> GetEnemyStatusRef(uint32_t id) const;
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
  TOnceLog notes;
};

// The singleton, made on first use (reading the tables); released once at
// shut-down, or at program exit at the latest. After a release the next call
// builds a new manager.
TStatusManager* GetStatusManager();
void ReleaseStatusManager();
