// The per-map object manager of a dungeon map: everything that lives on the
// map besides the hero and the map itself. The enemies spawned on it, its pop
// points, treasure points and treasure boxes, the items dropped on it, the
// short-lived field effect objects, and the map's field flags and barrel
// states. The field manager makes one per map and keeps it across visits for
// maps that keep their objects; the dungeon loop sets it up on entry
// (SetUpMap, AdvancePopPoints, then CatchUpFrame for at most 1000 frames of
// the time away) and updates it once a frame.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Field/TDroppedItem.h"
#include "Field/TParticleObject.h"
#include "Field/TPopPoint.h"
#include "Field/TTreasureBox.h"
#include "Map/TMapEventRecord.h"
#include "Map/TMapPart.h"
#include "Status/TEnemyStatus.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TCharacter;
class TFieldManager;
class TFieldRecord;
class TIMap;

class TFieldObjectManager {
 public:
  using CharacterMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TCharacter>>;
  using PopPointMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TPopPoint>>;
  using TreasureBoxList = std::list<vornSDK::VTL::smart_ptr<TTreasureBox>>;
  using DroppedItemList = std::list<vornSDK::VTL::smart_ptr<TDroppedItem>>;
  using FieldObjectList = std::vector<vornSDK::VTL::smart_ptr<TParticleObject>>;
  using ValueMap = std::map<uint32_t, uint16_t>;

  // The placement files whose rows this manager reads.
  static constexpr const char* TreasurePointFile = "TreasurePoint.pev";
  static constexpr const char* TreasureBoxFile = "TreasureBox.pev";
  static constexpr const char* PopPointFile = "PopPoint.pev";
  static constexpr const char* ExtraPopPointFile = "ExtraPopPoint.pev";
  // The extra dungeon's special box: its item, and the map that never has it.
  static constexpr uint32_t SpecialBoxItem = 109;
  static constexpr const char* NoSpecialBoxMap = "dun05_49_00.bmap";
  // The most frames of time away that the entry catches up on.
  static constexpr uint32_t MaxCatchUpFrames = 1000;

  // The owner is the field manager that keeps it (the game's one when null).
  explicit TFieldObjectManager(const std::string& mapFileName, TFieldManager* owner = nullptr);
  virtual ~TFieldObjectManager();
  TFieldObjectManager(const TFieldObjectManager&) = delete;
  TFieldObjectManager& operator=(const TFieldObjectManager&) = delete;

  // Sets the map's objects up from its placement rows; the field-clock frames
  // since the map was last left (0 on its first set-up).
  uint32_t SetUpMap(TIMap& map, vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> scene,
                    vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> camera);
  uint32_t SetUpMap(const std::vector<TMapEventRecord>& rows, vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> scene,
                    vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> camera);
  // The time away for the pop points (only once the map was visited).
  void AdvancePopPoints(uint32_t frames);
  // One frame of the time away: dropped items and enemies only.
  void CatchUpFrame();
  // The entry's catch-up: min(frames away, 1000) frames of CatchUpFrame, each
  // followed by a pass of the body registry; answers the frames run.
  uint32_t CatchUp(uint32_t framesAway);
  void Update();
  // The hero leaves the map: enemies and field objects end; without the keep
  // flag the items of the dropped items and unopened boxes are deleted.
  void LeaveMap();
  // A night's rest: pop points, dropped items, random boxes and barrels.
  void Elapse();
  // The return to a town.
  void DropDungeon();

  uint32_t SpawnEnemy(const D3DXVECTOR3& position, const D3DXVECTOR3& facing,
                      const vornSDK::VTL::smart_ptr<TEnemyStatus>& status);
  // Spawns at a random point of the box (narrow sides at their centre), at
  // the low corner's height; an owner keeps the new status.
  uint32_t SpawnEnemyInArea(uint32_t monsterId, uint16_t level, const D3DXVECTOR3& low, const D3DXVECTOR3& high,
                            const D3DXVECTOR3& facing, TPopPoint* owner);
  void DropItem(uint32_t serial, const D3DXVECTOR3& position, const D3DXVECTOR3& normal);
  // Keeps a field object for the visit; an empty holder raises "null".
  void AddObject(const vornSDK::VTL::smart_ptr<TParticleObject>& object);

  // The switches of a pop point by placement id; an id without one answers
  // false and changes nothing (logged).
  bool IsPopPointActive(uint32_t placementId);
  void EnablePopPoint(uint32_t placementId);
  void DisablePopPoint(uint32_t placementId);

  uint16_t GetFieldFlag(uint32_t id) const { return Read(fieldFlags, id); }
  void SetFieldFlag(uint32_t id, uint16_t value) { fieldFlags[id] = value; }
  uint16_t GetBarrel(uint32_t id) const { return Read(barrels, id); }
  void SetBarrel(uint32_t id, uint16_t value) { barrels[id] = value; }

  void PlaceItemBox(uint32_t itemId, bool gradeOne, const D3DXVECTOR3& position, const D3DXVECTOR3& direction);
  // A random box on a free treasure point, by the field record's chances.
  void PlaceRandomTreasureBox();

  TreasureBoxList& GetTreasureBoxes() { return treasureBoxes; }
  DroppedItemList& GetDroppedItems() { return droppedItems; }
  const FieldObjectList& GetFieldObjects() const { return fieldObjects; }
  const PopPointMap& GetPopPoints() const { return popPoints; }
  const std::list<TPlacementRecord>& GetTreasurePoints() const { return treasurePoints; }
  CharacterMap& GetCharacters() { return characters; }
  // The scene frame the map's monsters stand under.
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetSceneFrame() const { return scene; }
  const std::string& GetMapFileName() const { return mapFileName; }
  bool IsVisited() const { return visited; }
  uint32_t GetLeaveTime() const { return leaveTime; }

 private:
  static uint16_t Read(const ValueMap& values, uint32_t id) {
    const auto found = values.find(id);
    return found == values.end() ? 0 : found->second;
  }
  TFieldManager* Fields() const;
  TPopPoint* FindPopPoint(uint32_t placementId);
  void PlaceSpecialBox();
  TPlacementRecord TakeTreasurePoint();
  void PlaceMoneyBox(const TPlacementRecord& point, uint8_t grade, const TFieldRecord& field);
  void UpdateDroppedItems();
  void UpdateEnemies();

  bool visited = false;
  std::string mapFileName;
  TFieldManager* owner;
  uint32_t leaveTime = 0;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> scene;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> camera;
  CharacterMap characters;
  PopPointMap popPoints;
  // Ids a trigger asked for that no pop point of the map has: each is logged
  // once per set-up, not on every frame the trigger tests it.
  std::set<uint32_t> missingPopPoints;
  TreasureBoxList treasureBoxes;
  std::list<TPlacementRecord> treasurePoints;
  DroppedItemList droppedItems;
  FieldObjectList fieldObjects;
  ValueMap fieldFlags;
  ValueMap barrels;
};
