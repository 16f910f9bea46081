// Sound tables ("se.tbl" and the voice tables): the common table header (flag,
// counts, column names and types, plain or scrambled by the flag) and rows of
// a scrambled id and a scrambled file name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

struct SoundTableRow {
  uint32_t id;
  // An empty name is stored with length 0, which readers treat as a broken row.
  std::string name;
};

Bytes MakeSoundTable(const std::vector<SoundTableRow>& rows, bool scrambledHeader = true);

}  // namespace vorn_tools
