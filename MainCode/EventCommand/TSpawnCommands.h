// Main-queue commands that spawn an enemy exactly at an event point, facing
// the point's direction. The point is read when the command is built: a
// point changed later does not move the spawn. The event form then turns its
// event object's trigger into a watch of the new enemy.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "EventCommand/TGameStateCommands.h"

class TSpawnEnemyCommand : public TMainQueueCommand {
 public:
  // The level's low 16 bits are used.
  TSpawnEnemyCommand(uint32_t enemyId, uint32_t level, uint32_t pointId);
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  bool IsDone() override { return done || Execute(); }

 protected:
  // The character id of the spawned enemy.
  uint32_t Spawn() const;
  uint32_t EnemyId() const { return enemyId; }
  uint32_t Level() const { return level; }
  uint32_t PointId() const { return pointId; }

 private:
  uint32_t enemyId;
  uint32_t level;
  uint32_t pointId;
  D3DXVECTOR3 position;
  D3DXVECTOR3 direction;
};

class TSpawnEventEnemyCommand : public TSpawnEnemyCommand {
 public:
  // The event fires when the enemy's hit points fall to the percentage of
  // its maximum, or, with 0, once it is defeated and the countdown ran out.
  // The object must have a trigger (an object without one raises "null").
  TSpawnEventEnemyCommand(TEventObject* eventObject, uint32_t enemyId, uint32_t level, uint32_t pointId,
                          uint16_t hpPercentage, uint32_t countdown);
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  TEventObject* eventObject;
  uint16_t hpPercentage;
  uint32_t countdown;
};
