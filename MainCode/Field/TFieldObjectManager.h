// The per-map object manager of a dungeon map: the map's enemies, pop points,
// treasure boxes, dropped items and field effect objects. For now it owns the
// (empty) enemy map and records the steps the field manager and the dungeon
// loop ask of it; the field objects come later.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Field/TParticleObject.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TCharacter;
class TIMap;


class TFieldObjectManager {
 public:
  using CharacterMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TCharacter>>;

  explicit TFieldObjectManager(const std::string& mapFileName);
  virtual ~TFieldObjectManager() = default;
  TFieldObjectManager(const TFieldObjectManager&) = delete;
  TFieldObjectManager& operator=(const TFieldObjectManager&) = delete;

  // Sets the map's objects up; the field-clock frames since the map was last
  // left (0 on its first set-up).
  uint32_t SetUpMap(TIMap& map, vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> scene,
                    vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> camera);
  void Update();
  void ElapsePopPoints(uint32_t frames);
  void LeaveMap();
  void Rest();
  void EndExtraRun();

  // Keeps a field object for the visit; an empty holder raises "null".
  void AddObject(const vornSDK::VTL::smart_ptr<TParticleObject>& object);
  const std::vector<vornSDK::VTL::smart_ptr<TParticleObject>>& GetFieldObjects() const { return fieldObjects; }

  CharacterMap& GetCharacters() { return characters; }
  const std::string& GetMapFileName() const { return mapFileName; }
  // The steps asked so far, in order ("SetUpMap", "LeaveMap", "Rest",
  // "EndExtraRun", "ElapsePopPoints <n>"), and the number of updates.
  const std::vector<std::string>& GetSteps() const { return steps; }
  uint32_t GetUpdateCount() const { return updateCount; }

 private:
  std::string mapFileName;
  CharacterMap characters;
  std::vector<std::string> steps;
  uint32_t updateCount = 0;
  std::vector<vornSDK::VTL::smart_ptr<TParticleObject>> fieldObjects;
};

// Files the rows of "PopPoint.tbl" in the pop points' own table.
void LoadPopPointTable();
