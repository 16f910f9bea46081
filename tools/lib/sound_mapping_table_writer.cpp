/*
 * Serialises the rows of two sound-effect tables into byte buffers. PutHeader writes the shared
 * opening, and its flag decides whether counts and column names are scrambled. The row values that
 * follow are scrambled whatever the flag says, and go out in the order of the column names.
 */
#include "lib/sound_mapping_table_writer.h"

#include "lib/prefixed_string.h"
#include "lib/scrambled_values.h"

namespace vorn_tools {

namespace {

// LOCAL STAND-IN for the common table writer: header with the column names.
void PutHeader(Bytes& out, uint32_t rows, const std::vector<const char*>& columns, bool scrambled) {
  // Written plain in both cases, so that a reader can learn from it how to take the rest of the
  // header.
  PutU8(out, scrambled ? 1 : 0);
  auto putU32 = [&](uint32_t v) { scrambled ? PutScrambledU32(out, v) : PutU32(out, v); };
  putU32(rows);
  putU32(static_cast<uint32_t>(columns.size()));
  for (const char* name : columns) scrambled ? PutScrambledString(out, name) : PutString32(out, name);
  for (size_t i = 0; i < columns.size(); ++i) putU32(1);
}

}  // namespace

Bytes MakeAniSeTable(const std::vector<AniSeRow>& rows, bool scrambledHeader) {
  Bytes out;
  PutHeader(out, static_cast<uint32_t>(rows.size()), {"AnimationName", "Motion", "Value", "SeID", "Flag"},
            scrambledHeader);
  for (const AniSeRow& row : rows) {
    // A row without an animation name gets a single scrambled zero in place of the string.
    if (row.animation.empty()) {
      PutScrambledU32(out, 0);
    } else {
      PutScrambledString(out, row.animation);
    }
    PutScrambledU16(out, row.motion);
    PutScrambledU8(out, row.keyValue);
    PutScrambledU32(out, row.seId);
    PutScrambledU8(out, row.flag);
  }
  return out;
}

Bytes MakeMtaSeTable(const std::vector<MtaSeRow>& rows, bool scrambledHeader) {
  Bytes out;
  PutHeader(out, static_cast<uint32_t>(rows.size()), {"EffectKey", "SeKey", "SeID", "Volume", "Last"},
            scrambledHeader);
  for (const MtaSeRow& row : rows) {
    PutScrambledU32(out, row.effectKey);
    PutScrambledU8(out, row.seKey);
    PutScrambledU32(out, row.seId);
    PutScrambledU32(out, static_cast<uint32_t>(row.volume));
    PutScrambledU8(out, row.lastValue);
  }
  return out;
}

}  // namespace vorn_tools
