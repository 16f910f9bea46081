// Record types of the reader tests: one with texts that reads its own row, one
// plain structure of u32 fields read inline.
#pragma once

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"
#include "Common/vornTableReader.h"
#include "formats/tbl_writer.h"

namespace game_common_test {

// id (u32), kind (u8), level (u16), name (text), rate (f32).
struct TMixedRecord {
  uint32_t id = 0;
  uint8_t kind = 0;
  uint16_t level = 0;
  std::string name;
  float rate = 0;

  virtual ~TMixedRecord() = default;
  bool ReadRow(vornSDK::Common::IByteStream& stream) {
    using namespace vornSDK::Common;
    uint32_t rateBits = 0;
    if (!ReadScrambledU32(stream, id) || !ReadScrambledU8(stream, kind) || !ReadScrambledU16(stream, level) ||
        !ReadScrambledString(stream, name) || !ReadScrambledU32(stream, rateBits)) {
      return false;
    }
    std::memcpy(&rate, &rateBits, sizeof rate);
    return true;
  }
};

inline std::vector<vorn_tools::TblColumn> MixedColumns() {
  using namespace vorn_tools;
  return {{"ID", kTblU32}, {"Kind", kTblU8}, {"Level", kTblU16}, {"Name", kTblText}, {"Rate", kTblF32}};
}

inline void AddMixedRow(vorn_tools::TblWriter& table, uint32_t id, const std::string& name) {
  table.U32(id).U8(static_cast<uint8_t>(id)).U16(static_cast<uint16_t>(id * 3)).Text(name).F32(0.5f).EndRow();
}

// Three u32 words, as recipe rows are.
struct TPlainRecord {
  uint32_t base = 0;
  uint32_t result = 0;
  uint32_t price = 0;
};

}  // namespace game_common_test
