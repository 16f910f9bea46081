// Pop points: invisible boxes of a dungeon map from which enemies appear one
// at a time, by the rules of their "PopPoint.tbl" row, and the extra
// dungeon's kind, which holds one enemy chosen from the floor's
// "ExtraField.tbl" row. The map's object manager builds them, updates them
// every frame and relays the world events (leaving the map, leaving the
// dungeons, a night's rest); a point keeps its enemy's status while the hero
// is away and re-creates the enemy on the next entry.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <deque>
#include <map>

#include "Field/TPopPointRecord.h"
#include "Status/TEnemyStatus.h"
#include "Utility/vornFileSystemManager.h"
#include "VTL/smart_ptr.h"

class TFieldObjectManager;

class TPopPoint {
 public:
  // The table id of the extra kind (no row is read for it).
  static constexpr uint32_t ExtraTableId = 10000;
  // The special entry: one of six monsters from this id at the hero's level
  // plus 2, chosen when it spawns.
  static constexpr uint32_t SpecialMonster = 5100;

  struct TSpawnEntry {
    uint32_t monsterId = 0;
    uint16_t level = 0;
  };

  // A "PopPoint.pev" placement: the table row's slots are drawn at once. A
  // table id without a row gives a point that never spawns (logged).
  TPopPoint(TFieldObjectManager* manager, uint32_t placementId, uint32_t tableId, const D3DXVECTOR3& position,
            const D3DXVECTOR3& size);
  virtual ~TPopPoint();
  TPopPoint(const TPopPoint&) = delete;
  TPopPoint& operator=(const TPopPoint&) = delete;

  // Once per field frame.
  virtual void Update();
  // After a map set-up; `visited` tells whether the map was set up before
  // and no night has passed since.
  virtual void Restore(bool visited);
  // The frames the hero was away; never brings the wait below 1.
  virtual void Advance(uint32_t frames);
  // A night's rest, the return to a town, leaving the map.
  virtual void Elapse();
  virtual void DropDungeon();
  virtual void Leave();

  // The enemy's death: forgets it and tells the event triggers.
  void ClearEnemy();
  // The enemy spawned for this point (the spawner hands its status over).
  void SetEnemy(const vornSDK::VTL::smart_ptr<TEnemyStatus>& status) { enemy = status; }
  bool IsActive() const;
  void Enable() { enabled = true; }
  void Disable() { enabled = false; }

  bool IsEnabled() const { return enabled; }
  bool IsEnemyAlive() const { return enemyAlive; }
  const vornSDK::VTL::smart_ptr<TEnemyStatus>& GetEnemy() const { return enemy; }
  uint32_t GetPlacementId() const { return placementId; }
  uint32_t GetTableId() const { return tableId; }
  uint16_t GetRefillCountdown() const { return refillCountdown; }
  uint32_t GetBlockCount() const { return blockCount; }
  uint32_t GetSpawnWait() const { return spawnWait; }
  const std::deque<TSpawnEntry>& GetQueue() const { return queue; }
  const D3DXVECTOR3& GetBoxMin() const { return boxMin; }
  const D3DXVECTOR3& GetBoxMax() const { return boxMax; }

 protected:
  // The base of the extra kind: no row, no slots, no timers.
  TPopPoint(TFieldObjectManager* manager, uint32_t placementId, const D3DXVECTOR3& position, const D3DXVECTOR3& size);

  // A horizontal unit facing from the shared generator.
  static D3DXVECTOR3 DrawFacing();
  // Spawns the front entry through the manager and drops it; false (entry
  // dropped, logged) for monster 0.
  bool SpawnFront();

  bool enabled = true;
  uint32_t tableId;
  uint32_t placementId;
  TFieldObjectManager* manager;
  bool enemyAlive = false;
  vornSDK::VTL::smart_ptr<TEnemyStatus> enemy;
  uint16_t refillCountdown = 0;
  uint32_t blockCount = 0;
  uint32_t spawnWait = 0;
  std::deque<TSpawnEntry> queue;
  D3DXVECTOR3 position;
  D3DXVECTOR3 boxMin;
  D3DXVECTOR3 boxMax;
  const TPopPointRecord* record = nullptr;

 private:
  void DrawSlot();
  void Refill();
  // The wait a refill or the construction sets: 1 without an empty chance.
  uint32_t DrawFirstWait() const;
  uint32_t DrawWait() const;
  uint32_t DrawBlock() const;
  // Leaving, the return to a town, a night: what the event forgets and the
  // refill it answers.
  void PassWorldEvent(uint8_t kindRemoved, uint8_t refillEvent, bool clearPoints);
};

class TExtraPopPoint : public TPopPoint {
 public:
  // Kind 1 weighted, 2 rare or weighted, 3 boss or weighted; the choice is
  // made at once from the current floor's row.
  TExtraPopPoint(TFieldObjectManager* manager, uint32_t placementId, uint32_t kind, const D3DXVECTOR3& position,
                 const D3DXVECTOR3& size);

  // Spawns its one enemy once.
  void Update() override;
  void Restore(bool visited) override;
  void Advance(uint32_t frames) override;
  // An extra map never sees these two: both raise CException.
  void Elapse() override;
  void DropDungeon() override;
  void Leave() override;
};

using TPopPointTable = std::map<uint32_t, TPopPointRecord>;

// Reads "PopPoint.tbl" through the game's resource file systems (or the
// given ones) into the table; a row of an id already there overwrites it in
// place. A missing file raises, naming it.
void LoadPopPointTable();
void LoadPopPointTable(vornSDK::Utility::CFileSystemManager& fileSystems);
const TPopPointTable& GetPopPointTable();
// Tests: empties the table (no pop point may be alive).
void ResetPopPointTable();
