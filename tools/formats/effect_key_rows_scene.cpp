/*
 * Builds the rows for hits, loop times, sounds and motion numbers, each through MakeKeyRow with a
 * fixed keyword and column layout.
 */
#include "formats/effect_key_rows_scene.h"

namespace vorn_tools {

MtaRow MakeAddHitRow(const std::vector<uint16_t>& frames) {
  std::vector<EffectRecord> out;
  // The byte is a constant zero; the frame is the only information a key carries.
  for (uint16_t frame : frames) out.push_back(EffectRecord{frame, {MtaElement(uint8_t{0})}});
  return MakeKeyRow("AddHit", {MtaByte}, out);
}

MtaRow MakeSetLoopTimeRow(const std::vector<LoopTimeRecord>& records) {
  // One layout serves the whole row, so a single record with unequal bounds forces two columns on
  // all: {0, 2, 2} and {10, 1, 3} are written as (2, 2) and (1, 3). An empty list keeps the
  // one-column form.
  bool single = true;
  for (const LoopTimeRecord& r : records) single = single && r.lower == r.upper;
  std::vector<EffectRecord> out;
  for (const LoopTimeRecord& r : records) {
    if (single) {
      out.push_back(EffectRecord{r.frame, {MtaElement(r.lower)}});
    } else {
      out.push_back(EffectRecord{r.frame, {MtaElement(r.lower), MtaElement(r.upper)}});
    }
  }
  return single ? MakeKeyRow("SetLoopTime", {MtaInt16}, out) : MakeKeyRow("SetLoopTime", {MtaInt16, MtaInt16}, out);
}

MtaRow MakeSeRow(const std::vector<std::pair<uint16_t, uint8_t>>& records) {
  std::vector<EffectRecord> out;
  for (const auto& [frame, value] : records) out.push_back(EffectRecord{frame, {MtaElement(value)}});
  return MakeKeyRow("Se", {MtaByte}, out);
}

MtaRow MakeSetAnimationNoRow(const std::vector<std::pair<uint16_t, uint32_t>>& records) {
  std::vector<EffectRecord> out;
  for (const auto& [frame, motion] : records) {
    out.push_back(EffectRecord{frame, {MtaElement(static_cast<int32_t>(motion))}});
  }
  return MakeKeyRow("SetAnimationNo", {MtaInt32}, out);
}

}  // namespace vorn_tools
