/*
 * Builds the two ends of a scripted fight and the opening of a two-person scene from the shared
 * story steps. Two kinds of step mix here: flags, the defeat count and the field stop take effect
 * while the script builds, whereas spawns, fades, camera and map changes are filed and play later
 * in filing order. What the map or the tables lack is logged and skipped, so the rest of a scene
 * still files.
 */
#include "Event/niseScript/Story/ScriptedFight.h"

#include "Common/vornString.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Talk/StoryIdioms.h"
#include "EventCommand/TSpawnCommands.h"
#include "Status/TMonsterData.h"
#include "Status/TStatusManager.h"

namespace niseScript::story {

namespace {

unsigned long Number(uint32_t value) { return static_cast<unsigned long>(value); }

}  // namespace

void OpenFight() {
  ForbidMap();
  ForbidReturnItem();
  SetMotion(FindObject(0), 0, 1);
}

// The monster's row gives its BookNumber, and that number, not the monster id, finds the book
// entry.
void CountDefeat(uint32_t monsterId) {
  const auto& table = GetStatusManager()->GetMonsterDataTable();
  const auto found = table.find(monsterId);
  if (found == table.end()) {
    ReportMissingOnce(vornSDK::Common::MakeString("no monster %lu", Number(monsterId)));
    return;
  }
  TEnemyBookEntry* entry = GetEnemyBookManager()->GetEntry(found->second->BookNumber);
  if (entry == nullptr) {
    ReportMissingOnce(vornSDK::Common::MakeString("no enemy book entry of monster %lu", Number(monsterId)));
    return;
  }
  entry->AddDefeat();
}

uint32_t SpawnLeader(uint32_t watcher, uint32_t monsterId, uint32_t level, uint32_t pointId, uint16_t hpPercentage,
                     uint32_t countdown) {
  TEventObject* object = FindPlainObject(watcher);
  // Tested before the command is created, so a refusal leaves nothing allocated; a missing watcher
  // also ends the test before the point is looked up.
  if (object == nullptr || !HasPoint(pointId)) return NoSerial;
  if (!object->HasTrigger()) {
    ReportMissingOnce(vornSDK::Common::MakeString("no trigger on event object %lu", Number(watcher)));
    return NoSerial;
  }
  return File(new TSpawnEventEnemyCommand(object, monsterId, level, pointId, hpPercentage, countdown));
}

void SpawnBand(uint32_t monsterId, uint32_t level, uint32_t firstPoint, uint32_t lastPoint) {
  // Both ends count: 102 to 107 spawns six. A last point below the first spawns none, and a
  // missing point costs only its own enemy.
  for (uint32_t point = firstPoint; point <= lastPoint; ++point) SpawnEnemy(monsterId, level, point);
}

void CloseFightInto(const std::string& map, uint32_t entry, uint32_t code) {
  StopFieldNow();
  MusicOut();
  Pause(80);
  FadeOut();
  SceneChange(map, entry, code);
  // Filed behind the map change, so the field stopped at build time stays frozen through the fade.
  ReleaseField();
}

FaceOff OpenFaceOff(uint32_t speaker, const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
  const SceneCast cast = OpenScene({0, speaker}, {}, /*forbidMap=*/true);
  SetMotion(cast.Object(0), 0, 1);
  FaceOff scene;
  // The cast keeps the order of the list given to OpenScene: index 0 is the hero, 1 the speaker,
  // even when one of them is null.
  scene.speaker = cast.Object(1);
  scene.heroActor = MakeActor(cast.Object(0), 1);
  scene.speakerActor = MakeActor(cast.Object(1), 0);
  CameraOn();
  Shot(eye, target);
  return scene;
}

}  // namespace niseScript::story
