// Key rows of the game's own keys of the effect file, laid out as the game's
// key factory reads them: "AddHit", "Move" (effect_mta_writer.h),
// "AddSceneEffect" (effect_key_rows_model.h), "SetLoopTime", "Se" and
// "SetAnimationNo".
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "formats/effect_key_rows_model.h"
#include "formats/effect_mta_writer.h"

namespace vorn_tools {

// "AddHit": one byte column, a key at each frame that starts or ends the hit.
MtaRow MakeAddHitRow(const std::vector<uint16_t>& frames);

// "SetLoopTime": the extra showings of a frame, drawn between two bounds. A
// record whose bounds are equal is written as one column when every record
// of the row is (the single-value form).
struct LoopTimeRecord {
  uint16_t frame = 0;
  uint16_t lower = 0;
  uint16_t upper = 0;
};
MtaRow MakeSetLoopTimeRow(const std::vector<LoopTimeRecord>& records);

// "Se": the effect-to-sound value at each frame (one byte column).
MtaRow MakeSeRow(const std::vector<std::pair<uint16_t, uint8_t>>& records);

// "SetAnimationNo": the mesh's motion number at each frame (one u32 column).
MtaRow MakeSetAnimationNoRow(const std::vector<std::pair<uint16_t, uint32_t>>& records);

}  // namespace vorn_tools
