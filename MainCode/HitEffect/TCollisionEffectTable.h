// "CollisionEffect.tbl": how an effect of an id collides with the map when it
// moves. One process-wide map from effect id to row, empty until the start-up
// load fills it (LoadCollisionEffectTable, EffectTables.h).
#pragma once

#include <cstdint>
#include <map>

#include "Common/vornByteStream.h"

struct TCollisionEffectRow {
  uint32_t effectId = 0;
  // 0 none, 1 slide, 2 stop on any contact, 3 stop on a wall contact.
  uint8_t collisionKind = 0;
  float radius = 0.0f;
  // Left at the contact; 0 for none.
  uint32_t spawnEffectId = 0;

  // 13 bytes through the scrambled readers; the radius is a float's bits.
  bool ReadRow(vornSDK::Common::IByteStream& stream);
};

using TCollisionEffectMap = std::map<uint32_t, TCollisionEffectRow>;

// Null when the id has no row.
const TCollisionEffectRow* FindCollisionEffect(uint32_t effectId);
// Reads the table from the stream into the map: a later row of an id wins; a
// damaged row ends the reading, the rows before it stay. False when damaged.
bool ReadCollisionEffectTable(vornSDK::Common::IByteStream& stream);
void ClearCollisionEffectTable();
const TCollisionEffectMap& GetCollisionEffectRows();
