// "CollisionEffect.tbl": per effect id, how a moving effect meets the map.
// Rows of 13 bytes: u32 effect id, u8 collision kind (0 none, 1 slide, 2 stop
// on any contact, 3 stop on a wall), the radius as a float's u32 bits, u32
// follow-up effect id (0 none).
//
//   Bytes file = WriteCollisionEffectTable({{30, 3, 0.3f, 31}, {155, 2, 0.2f, 160}});
#pragma once

#include <cstdint>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

struct CollisionEffectRow {
  uint32_t effectId = 0;
  uint8_t collisionKind = 0;
  float radius = 0.0f;
  uint32_t spawnEffectId = 0;
};

Bytes WriteCollisionEffectTable(const std::vector<CollisionEffectRow>& rows, bool scrambledHeader = true);

}  // namespace vorn_tools
