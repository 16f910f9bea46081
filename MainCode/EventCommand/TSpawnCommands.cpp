/*
 * Takes position and direction from an event point at construction, then spawns an enemy there
 * when the command runs. Both commands go through Spawn(): the plain one drops the returned
 * character id, the event one hands it to its object's trigger as the enemy to watch. Reaching the
 * end of Execute sets done, which keeps IsDone from calling it again and spawning a second enemy.
 */
#include "EventCommand/TSpawnCommands.h"

#include "Common/vornException.h"
#include "Event/TCommandNote.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"

TSpawnEnemyCommand::TSpawnEnemyCommand(uint32_t enemyId, uint32_t level, uint32_t pointId)
    : enemyId(enemyId), level(level), pointId(pointId) {
  const EventPoint& point = GetEventManager()->GetEventPoint(pointId);
  position = point.position;
  direction = point.direction;
}

uint32_t TSpawnEnemyCommand::Spawn() const {
  // The point is passed for both area arguments, so the area has no extent. The cast makes a level
  // of 65537 spawn as 1.
  return GetFieldManager()->GetObjectManager()->SpawnEnemyInArea(enemyId, static_cast<uint16_t>(level), position,
                                                                  position, direction, nullptr);
}

bool TSpawnEnemyCommand::Execute() {
  Spawn();
  done = true;
  return done;
}

TSpawnEventEnemyCommand::TSpawnEventEnemyCommand(TEventObject* eventObject, uint32_t enemyId, uint32_t level,
                                                 uint32_t pointId, uint16_t hpPercentage, uint32_t countdown)
    : TSpawnEnemyCommand(enemyId, level, pointId),
      eventObject(eventObject),
      hpPercentage(hpPercentage),
      countdown(countdown) {}

bool TSpawnEventEnemyCommand::Execute() {
  // The watch needs the id that Spawn returns, so the spawn has to come first.
  const uint32_t characterId = Spawn();
  TEventTrigger* trigger = eventObject->GetTrigger();
  if (trigger == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  trigger->SetEnemyWatch(characterId, hpPercentage, countdown);
  done = true;
  return done;
}

void TSpawnEnemyCommand::Describe(TCommandNote& note) const {
  note.Number(enemyId).Number(level).Number(pointId);
}

void TSpawnEventEnemyCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject).Number(EnemyId()).Number(Level()).Number(PointId()).Number(hpPercentage).Number(countdown);
}
