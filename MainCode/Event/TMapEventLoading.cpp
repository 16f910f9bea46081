// The hand-over from one map to the next: the old map's event state goes, the
// new map's records become event objects, and after the loop has placed its
// geometry the objects are settled and their load statements run.
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMapEventRecord.h"
#include "Global/PartialNotice.h"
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
  createdEffects.clear();
  playedEffects.clear();
  DropMapState();
  localFlags.clear();
  eventCamera.reset();
  hero.reset();
  cameraFrame = eyeFrame;
  cameraTargetFrame = targetFrame;
  for (const auto& [id, placement] : points) {
    eventPoints[id] = EventPoint{id, placement.position, placement.orientation};
  }
  for (const TMapEventRecord& record : records) {
    if (IsFieldPlacementFile(record.fileName)) continue;
    if (record.fileName == "ExtraMapChange.pev") {
      LogPartialOnce("TEventManager::LoadMapEvents", "the extra dungeon's exits are not placed yet");
      continue;
    }
    AddEventObject(smart_ptr<TEventObject>(new TEventObject(record, map)));
  }
}

void TEventManager::ProjectShadows() {
  LogPartialOnce("TEventManager::ProjectShadows", "event objects have no shadows yet");
}

void TEventManager::RunLoadScripts() {
  // A load statement may file or drop objects: walk a copy.
  const auto objects = eventObjects;
  for (const auto& [number, object] : objects) object->RunLoadScript();
}
