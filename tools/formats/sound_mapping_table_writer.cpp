/*
 * Builds the two sound mapping tables from row structs, declaring the columns and then writing
 * each row's values in that same order.
 */
#include "formats/sound_mapping_table_writer.h"

#include "formats/tbl_writer.h"

namespace vorn_tools {

Bytes MakeAniSeTable(const std::vector<AniSeRow>& rows, bool scrambledHeader) {
  TblWriter table({{"AnimationName", kTblText}, {"Motion", kTblU16}, {"Value", kTblU8}, {"SeID", kTblU32},
                   {"Distance", kTblU8}},
                  scrambledHeader);
  for (const AniSeRow& row : rows) {
    // Text would store an empty name as a single NUL with length 1, so length 0 needs its own
    // call.
    if (row.animation.empty()) {
      table.ZeroLengthText();
    } else {
      table.Text(row.animation);
    }
    table.U16(row.motion).U8(row.keyValue).U32(row.seId).U8(row.flag).EndRow();
  }
  return table.Build();
}

Bytes MakeMtaSeTable(const std::vector<MtaSeRow>& rows, bool scrambledHeader) {
  TblWriter table({{"EffectKey", kTblU32}, {"SeKey", kTblU8}, {"SeID", kTblU32}, {"Volume", kTblU32},
                   {"Last", kTblU8}},
                  scrambledHeader);
  for (const MtaSeRow& row : rows) {
    // The volume is signed but its column is u32: -1 is stored as the bits 0xFFFFFFFF.
    table.U32(row.effectKey).U8(row.seKey).U32(row.seId).I32(row.volume).U8(row.lastValue).EndRow();
  }
  return table.Build();
}

}  // namespace vorn_tools
