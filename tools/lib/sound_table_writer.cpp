/*
 * Serialises sound rows, an id and a file name each, behind a header whose counts, names and types
 * are scrambled only on request, while row values always are.
 */
#include "lib/sound_table_writer.h"

#include "lib/prefixed_string.h"
#include "lib/scrambled_values.h"

namespace vorn_tools {

Bytes MakeSoundTable(const std::vector<SoundTableRow>& rows, bool scrambledHeader) {
  static const char* const kColumns[] = {"ID", "FileName"};
  static const uint32_t kTypes[] = {1, 3};
  Bytes out;
  PutU8(out, scrambledHeader ? 1 : 0);
  auto putU32 = [&](uint32_t v) { scrambledHeader ? PutScrambledU32(out, v) : PutU32(out, v); };
  putU32(static_cast<uint32_t>(rows.size()));
  // Must match the lengths of kColumns and kTypes, which the two loops below write out.
  putU32(2);
  for (const char* name : kColumns) {
    scrambledHeader ? PutScrambledString(out, name) : PutString32(out, name);
  }
  for (uint32_t type : kTypes) putU32(type);
  for (const auto& row : rows) {
    PutScrambledU32(out, row.id);
    if (row.name.empty()) {
      PutScrambledU32(out, 0);
    } else {
      PutScrambledString(out, row.name);
    }
  }
  return out;
}

}  // namespace vorn_tools
