// The hand-over from one map to the next: the old map's event state goes, the
// new map's records become event objects, and after the loop has placed its
// geometry the objects are settled and their load statements run.
#include "Common/vornRandom.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldRecord.h"
#include "Map/TMapEventRecord.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "Map/TIMap.h"
#include "Map/TMapPart.h"
#include "dx/dx8_3d/vornFrame.h"

using vornSDK::VTL::smart_ptr;

namespace {

// Dungeon placements that the field manager reads itself.
bool IsFieldPlacementFile(const std::string& fileName) {
  return fileName == "PopPoint.pev" || fileName == "TreasureBox.pev" || fileName == "TreasurePoint.pev" ||
         fileName == "ExtraPopPoint.pev";
}

// The extra dungeon's last floor and its two fixed exits.
constexpr const char* LastExtraFloor = "dun05_49_00.bmap";
constexpr uint32_t OnwardExitNumber = 90000;
constexpr uint32_t DropExitNumber = 90001;
// Draw mode of the minimap's exit points.
constexpr uint32_t ExitMarkerMode = 48;

}  // namespace

void TEventManager::LoadMapEvents(TIMap& map, const smart_ptr<vornSDK::DX8::CFrame>& sceneFrame,
                                  const smart_ptr<vornSDK::DX8::CFrame>& eyeFrame,
                                  const smart_ptr<vornSDK::DX8::CFrame>& targetFrame) {
  static const std::vector<TMapEventRecord> noRecords;
  static const std::map<uint32_t, TPlacementRecord> noPoints;
  const TMapPart* part = map.GetMapPart().get();
  LoadMapEvents(part != nullptr ? part->eventRecords : noRecords, part != nullptr ? part->placements : noPoints, &map,
                sceneFrame, eyeFrame, targetFrame);
}

void TEventManager::LoadMapEvents(const std::vector<TMapEventRecord>& records,
                                  const std::map<uint32_t, TPlacementRecord>& points, TIMap* map,
                                  const smart_ptr<vornSDK::DX8::CFrame>& sceneFrame,
                                  const smart_ptr<vornSDK::DX8::CFrame>& eyeFrame,
                                  const smart_ptr<vornSDK::DX8::CFrame>& targetFrame) {
  if (scene) {
    scene->GetMeshes().clear();
    scene->RemoveAllChildren();
  }
  scene = sceneFrame;
  ClearEffects();
  DropMapState();
  localFlags.clear();
  eventCamera.reset();
  hero.reset();
  cameraFrame = eyeFrame;
  cameraTargetFrame = targetFrame;
  for (const auto& [id, placement] : points) {
    eventPoints[id] = EventPoint{id, placement.position, placement.orientation};
  }
  std::vector<TMapEventRecord> candidates;
  for (const TMapEventRecord& record : records) {
    if (IsFieldPlacementFile(record.fileName)) continue;
    if (record.fileName == "ExtraMapChange.pev") {
      candidates.push_back(record);
      continue;
    }
    AddEventObject(smart_ptr<TEventObject>(new TEventObject(record, map)));
  }
  if (!candidates.empty()) PlaceExtraExits(candidates, map);
}

uint16_t TEventManager::dropSlot = 0;

void TEventManager::PlaceExtraExits(std::vector<TMapEventRecord>& candidates, TIMap* map) {
  TFieldManager& field = *GetFieldManager();
  const uint16_t floor = *field.GetFloor();
  const TFieldRecord* current = field.GetCurrentField();
  if (current != nullptr && current->mapFile == LastExtraFloor) {
    // The last floor: a fixed exit, onward while the hero's class level is
    // above the floor, else out of the dungeon.
    const bool onward = floor < GetStatusManager()->GetHeroStatus()->GetClassLevel();
    const uint32_t wanted = onward ? OnwardExitNumber : DropExitNumber;
    for (const TMapEventRecord& candidate : candidates) {
      if (candidate.number != wanted) continue;
      TMapEventRecord exit = candidate;
      exit.settingsText = "TriggerOff";
      exit.eventText = onward ? "ExtraMapChange" : "ExtraDropDungeon";
      AddEventObject(smart_ptr<TEventObject>(new TEventObject(exit, map)));
      break;
    }
    return;
  }
  const auto placeExit = [&](const char* settings, const char* script, const char* marker) {
    const size_t at = vornSDK::Common::GetRandom().Next() % candidates.size();
    TMapEventRecord exit = candidates[at];
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
    exit.settingsText = settings;
    exit.eventText = script;
    if (map != nullptr && map->GetMapMarker()) {
      map->GetMapMarker()->AddPoint(exit.position, vornSDK::DX8::CSprite(marker, ExitMarkerMode, 0));
    }
    AddEventObject(smart_ptr<TEventObject>(new TEventObject(exit, map)));
  };
  placeExit("MapEffect:602:0:0:0:1", "ExtraMapChange", "image00.ptx/point09");
  if (floor % 5 == 1) dropSlot = static_cast<uint16_t>(vornSDK::Common::GetRandom().Next() % 5);
  if (floor % 5 == dropSlot && !candidates.empty()) {
    placeExit("MapEffect:615:0:0:0:1", "ExtraDropDungeon", "image00.ptx/point08");
  }
}

void TEventManager::ProjectShadows() {
  for (const auto& [number, object] : eventObjects) object->ProjectShadow();
}

void TEventManager::RunLoadScripts() {
  // A load statement may file or drop objects: walk a copy.
  const auto objects = eventObjects;
  for (const auto& [number, object] : objects) object->RunLoadScript();
}
