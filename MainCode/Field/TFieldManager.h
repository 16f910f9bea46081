// The one process-wide holder of the dungeon field's state. It outlives the
// maps: the object managers of maps whose state survives a visit, the hired
// companions, the rows of the five field tables, the floor of the numbered
// dungeons and the extra dungeon's time left. While a dungeon map is entered
// it also holds that map's object manager, the characters of both sides, the
// chasers and the field models.
//
// The tables are read when the manager is built ("Field.tbl", "Treasure.tbl",
// "TreasureBox.tbl", "ExtraField.tbl", "ExtraBoss.tbl", through the game's
// resource file systems); a table that no file system holds stops the build,
// naming the file.
#pragma once

#include <d3dx8math.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Common/vornByteStream.h"
#include "Field/TExtraBossRecord.h"
#include "Field/TExtraFieldRecord.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TFieldRecord.h"
#include "Field/TTreasureBoxRecord.h"
#include "Field/TTreasureRecord.h"
#include "Utility/vornFileSystemManager.h"
#include "VTL/smart_ptr.h"

class TAllyStatus;
class TCharState;
class TCharacter;
class TFieldModel;
class TMonsterData;

class TFieldManager {
 public:
  using ObjectManagerMap = std::map<std::string, vornSDK::VTL::smart_ptr<TFieldObjectManager>>;
  using HeroSideMap = std::map<uint32_t, TCharacter*>;
  using CharacterMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TCharacter>>;
  using CompanionList = std::list<vornSDK::VTL::smart_ptr<TAllyStatus>>;
  using ChaserMap = std::map<uint32_t, std::list<uint32_t>>;
  using FieldModelList = std::list<vornSDK::VTL::smart_ptr<TFieldModel>>;
  using FieldRecordMap = std::map<std::string, TFieldRecord>;
  using TreasureBoxMap = std::map<uint32_t, TTreasureBoxRecord>;
  using TreasureList = std::list<TTreasureRecord>;
  using ExtraFieldMap = std::map<uint32_t, TExtraFieldRecord>;
  using ExtraBossMap = std::map<uint32_t, TExtraBossRecord>;

  // The row that stands in for a map without a row of its own.
  static constexpr const char* FallbackMapName = "null.bmap";
  // The extra dungeon's time: frames of a minute, and of the last ten seconds.
  static constexpr uint32_t FramesPerMinute = 2400;
  static constexpr uint32_t LastTenSeconds = 400;

  // Reads the tables through the game's resource file systems.
  TFieldManager();
  // Reads the tables through the given file systems.
  explicit TFieldManager(vornSDK::Utility::CFileSystemManager& fileSystems);
  ~TFieldManager();
  TFieldManager(const TFieldManager&) = delete;
  TFieldManager& operator=(const TFieldManager&) = delete;

  // New game and load: a freshly built manager replaces the singleton.
  static void Reset();

  // The field block of the save file: the treasure boxes' placed flags and the
  // companions' records.
  void Save(vornSDK::Common::IByteStream& stream) const;
  // Reads the block into a freshly reset manager; a block cut short raises.
  void Load(vornSDK::Common::IByteStream& stream);
  // Consumes another chapter's field block, whose companion records lack the
  // area byte and the tenth value; keeps nothing.
  void SkipImportBlock(vornSDK::Common::IByteStream& stream);
  static constexpr uint32_t CompanionRecordSize = 29;
  static constexpr uint32_t ImportCompanionRecordSize = 24;

  // One dungeon frame: allies, field models, the map's objects, the extra
  // dungeon's clock.
  void Update();
  // Makes the map's object manager current (made on the first visit).
  TFieldObjectManager* CreateObjectManager(const std::string& mapFileName);
  TFieldObjectManager* GetObjectManager();
  bool HasObjectManager() const { return static_cast<bool>(currentObjectManager); }
  // Ends the current dungeon map.
  void LeaveMap();
  // The return to a town: every kept map's DropDungeon, then the field clock
  // starts again.
  void EndExtraRun();
  // A night's rest: every kept map's Elapse, then the companions' day.
  void Rest();
  void UpdateModels();
  void AddFieldModel(const vornSDK::VTL::smart_ptr<TFieldModel>& model);
  const FieldModelList& GetFieldModels() const { return fieldModels; }

  void SetFloor(uint16_t value) { floor = value; }
  uint16_t* GetFloor() { return &floor; }
  void SetTimeLeft(uint32_t value) { timeLeft = value; }
  void ResetTimeLeft() { timeLeft = 0; }
  uint32_t* GetTimeLeft() { return &timeLeft; }

  // The row of the box id, or null (logged) when no row carries it.
  TTreasureBoxRecord* GetTreasureBox(uint32_t boxId);
  // Sets the row's placed flag; an id no row carries changes nothing.
  void OpenTreasureBox(uint32_t boxId);
  TreasureList* GetTreasureList() { return &treasures; }
  // The row of the current floor, or null (logged).
  TExtraFieldRecord* GetExtraField();
  const ExtraBossMap& GetExtraBosses() const { return extraBosses; }

  // The row of the map (or of "null.bmap") becomes current; null (logged)
  // when neither is in the table.
  TFieldRecord* SetCurrentMap(const std::string& mapFileName);
  TFieldRecord* GetCurrentField() { return currentFieldRecord; }
  FieldRecordMap* GetFieldRecords() { return &fieldRecords; }
  // The music of the map's row (or of "null.bmap"); the current row stays.
  std::string* GetFieldMusic(const std::string& mapFileName);

  // Character maps.
  void AddCharacter(TCharacter* character);
  void RemoveCharacter(uint32_t id);
  TCharacter* FindCharacter(uint32_t id);
  TCharacter* FindEnemy(uint32_t id);
  CharacterMap* GetEnemies() { return enemies; }
  // The characters registered by id (the hero and the monsters on its side).
  const HeroSideMap& GetHeroSide() const { return heroSide; }
  // The monsters on the hero's side present on the field, by character id.
  CharacterMap* GetAllies() { return &allies; }

  // Target searches (TFieldSearch.cpp). Each walks one map in ascending id
  // and answers true only when something qualifies and can be seen; the
  // outputs are written only then (out pointers other than FindEnemyInSight's
  // id may be null). The searcher's centre is its position raised by its
  // radius; a candidate's is its x and z at the height of its radius. The
  // searcher itself, a candidate at its centre, or one straight above or
  // below it, is never chosen. Sight runs along the whole line to the chosen
  // candidate's centre.
  // An enemy looks for a target on the hero's side. Mode 0 front, 1 around,
  // 2 both, of candidates below the searcher's level + 5 with a battle method;
  // 10, 11, 12 the same of any candidate. The best score wins (front: the
  // flat facing dot over the distance, above 0.17 only; around: one over the
  // distance), the lower id on a tie. The ranges shrink while the hero's
  // class skill hides it.
  bool SearchTarget(uint32_t* outId, D3DXVECTOR3* outDirection, TCharacter* searcher, uint8_t mode,
                    uint32_t searcherLevel, const float* frontRange, const float* aroundRange);
  // A monster on the hero's side looks for an enemy: modes 0, 1 and 2
  // without the level condition; enemies whose state is disengaged are passed
  // over.
  bool SearchEnemy(uint32_t* outId, D3DXVECTOR3* outDirection, TCharacter* searcher, uint8_t mode,
                   const float* frontRange, const float* aroundRange);
  // The first enemy in id order that has found a target and is in sight:
  // ahead within a cone (flat dot above 0.766) in the front range for modes 0
  // and 2, or within the around range for modes 1 and 2.
  bool FindEnemyInSight(uint32_t* outId, TCharacter* searcher, uint8_t mode, const float* frontRange,
                        const float* aroundRange);
  // The enemy the attacking hero turns to: ahead within the range, best by
  // the flat dot squared over the distance; the direction is flat and unit.
  bool FindFrontTarget(uint32_t* outId, D3DXVECTOR3* outDirection, TCharacter* searcher, float range);

  // Chasers (TFieldChasers.cpp): per target, the enemies chasing it in chase
  // order. A chaser filed again moves to the end asked for; only the first
  // occurrence of an id is removed. An empty list answers 0.
  void AddChaser(uint32_t targetId, uint32_t chaserId, uint8_t toFront);
  void RemoveChaser(uint32_t targetId, uint32_t chaserId);
  uint32_t GetFirstChaser(uint32_t targetId);
  uint32_t GetLastChaser(uint32_t targetId);
  ChaserMap* GetChasers() { return &chasers; }

  // The monsters on the hero's side (TFieldAllies.cpp). Each spawner builds
  // the monster of its status's kind under the current map's scene, dressed,
  // with its voices, registered as a body, a hit target and in both maps,
  // its status filed under its id, with the allies' battle method and first
  // state; without a current map the access raises "null".
  // A summon of the hero's class skill for the lifetime in frames. At most
  // two earlier summons stay (the lowest ids end first); a large one ends
  // every summon, and any new one ends a large one.
  TCharacter* SummonAlly(uint32_t masterId, uint32_t monsterId, uint16_t level, uint32_t lifetime,
                         const D3DXVECTOR3* position, const D3DXVECTOR3* direction);
  // A field enemy won over: its kept status on the master's side for the
  // lifetime, where it stood; the side-change mark plays at its part 7.
  bool ConvertToAlly(uint32_t masterId, const vornSDK::VTL::smart_ptr<TEnemyStatus>& former, uint32_t lifetime,
                     const D3DXVECTOR3& position, const D3DXVECTOR3& direction);
  // A companion at the spot with the facing, following the hero.
  TCharacter* SpawnCompanion(const vornSDK::VTL::smart_ptr<TAllyStatus>& companion, const D3DXVECTOR3* position,
                             const D3DXVECTOR3* direction);
  // Map entry: every companion of any area (area byte 0) or of the field's
  // area stands behind the hero, turned by a whole degree in -60..59 drawn
  // from the shared generator, as far as the body world lets it.
  void PlaceCompanions();
  // Companions whose level follows the hero's take the hero's level again.
  void UpdateCompanionLevels();

  // Companions.
  void AddCompanion(const vornSDK::VTL::smart_ptr<TAllyStatus>& companion);
  // Files the companion and spawns it at once at the position with the
  // facing; without a current map (a town) it is only filed.
  void JoinCompanion(const vornSDK::VTL::smart_ptr<TAllyStatus>& companion, const D3DXVECTOR3* position,
                     const D3DXVECTOR3* facing);
  CompanionList* GetCompanions() { return &companions; }

  const ObjectManagerMap& GetKeptObjectManagers() const { return keptObjectManagers; }

 private:
  void ReadTables(vornSDK::Utility::CFileSystemManager& fileSystems);
  TFieldRecord* FindRecord(const std::string& mapFileName, const char* caller);
  void UpdateExtraClock();
  TCharacter* PutAllyOnField(const TMonsterData& data, const D3DXVECTOR3& position, const D3DXVECTOR3& direction);
  void StartAlly(TCharacter* ally, const vornSDK::VTL::smart_ptr<TAllyStatus>& status,
                 TCharState* (*firstState)(TCharacter*));
  void LimitSummons(bool largeCalled);

  vornSDK::VTL::smart_ptr<TFieldObjectManager> currentObjectManager;
  ObjectManagerMap keptObjectManagers;
  HeroSideMap heroSide;
  CharacterMap allies;
  CompanionList companions;
  CharacterMap* enemies = nullptr;
  ChaserMap chasers;
  FieldModelList fieldModels;
  TFieldRecord* currentFieldRecord = nullptr;
  FieldRecordMap fieldRecords;
  TreasureBoxMap treasureBoxes;
  TreasureList treasures;
  ExtraFieldMap extraFields;
  ExtraBossMap extraBosses;
  uint16_t floor = 0;
  uint32_t timeLeft = 0;
};

// The singleton, built on first use.
TFieldManager* GetFieldManager();
void ReleaseFieldManager();
