/*
 * Serialises collision effect rows into a four-column table image; the order of the chained calls
 * has to match the column list, since the values carry no names.
 */
#include "formats/collision_effect_table_writer.h"

#include "formats/tbl_writer.h"

namespace vorn_tools {

Bytes WriteCollisionEffectTable(const std::vector<CollisionEffectRow>& rows, bool scrambledHeader) {
  TblWriter table({{"EffectId", kTblU32}, {"CollisionKind", kTblU8}, {"Radius", kTblF32}, {"SpawnEffectId", kTblU32}},
                  scrambledHeader);
  for (const CollisionEffectRow& row : rows) {
    table.U32(row.effectId).U8(row.collisionKind).F32(row.radius).U32(row.spawnEffectId).EndRow();
  }
  return table.Build();
}

}  // namespace vorn_tools
