/*
 * Keeps the collision rows in one map by effect id, which effects query through
 * FindCollisionEffect. Reading adds to the map without emptying it, so a full reload needs
 * ClearCollisionEffectTable first; clearing also invalidates the row pointers handed out before.
 */
#include "HitEffect/TCollisionEffectTable.h"

#include <cstring>

#include "Common/TTableReader.h"
#include "Common/vornTableReader.h"

using namespace vornSDK::Common;

namespace {

TCollisionEffectMap collisionRows;

}  // namespace

bool TCollisionEffectRow::ReadRow(IByteStream& stream) {
  uint32_t radiusBits = 0;
  if (!ReadScrambledU32(stream, effectId) || !ReadScrambledU8(stream, collisionKind) ||
      !ReadScrambledU32(stream, radiusBits) || !ReadScrambledU32(stream, spawnEffectId)) {
    return false;
  }
  // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0, not
  // 1065353216.
  std::memcpy(&radius, &radiusBits, sizeof radius);
  return true;
}

const TCollisionEffectRow* FindCollisionEffect(uint32_t effectId) {
  const auto found = collisionRows.find(effectId);
  return found == collisionRows.end() ? nullptr : &found->second;
}

bool ReadCollisionEffectTable(IByteStream& stream) {
  TTableReader<TCollisionEffectRow> reader;
  const bool whole = reader.Parse(stream);
  for (const TCollisionEffectRow& row : reader.GetRows()) collisionRows[row.effectId] = row;
  return whole;
}

void ClearCollisionEffectTable() { collisionRows.clear(); }

const TCollisionEffectMap& GetCollisionEffectRows() { return collisionRows; }
