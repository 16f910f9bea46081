// Data tables: the stored value readers one after another, then the game's
// table reader with a record of every value kind and with a plain record.
#include <cstdint>
#include <string>

#include "Common/TTableReader.h"
#include "Common/vornException.h"
#include "Common/vornTableReader.h"
#include "fuzz_support.h"

namespace {

struct MixedRecord {
  uint8_t small = 0;
  uint16_t middle = 0;
  uint32_t large = 0;
  std::string text;
  // The chain stops at the first value that fails, so the fields after it keep what they had and
  // the row counts as unread.
  bool ReadRow(vornSDK::Common::IByteStream& s) {
    using namespace vornSDK::Common;
    return ReadScrambledU8(s, small) && ReadScrambledU16(s, middle) && ReadScrambledU32(s, large) &&
           ReadScrambledString(s, text);
  }
};

// Has no ReadRow, unlike the record above, and holds nothing but 32-bit words.
struct PlainRecord {
  uint32_t id;
  uint32_t value;
};

void ReadValues(const uint8_t* data, size_t size) {
  using namespace vornSDK::Common;
  auto stream = vorn_fuzz::StreamOver(data, size);
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  std::string text;
  try {
    // A stream that runs out makes one of the reads return false, which ends the loop; a null
    // pointer exception ends it as well.
    while (ReadScrambledU8(stream, u8) && ReadScrambledU16(stream, u16) && ReadScrambledU32(stream, u32) &&
           ReadScrambledString(stream, text)) {
    }
  } catch (const CNullPointerException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadValues(data, size);
  {
    // Each reader gets its own stream, because a parse moves the position. No try stands around
    // Parse: an exception leaving it counts as a finding.
    auto stream = vorn_fuzz::StreamOver(data, size);
    TTableReader<MixedRecord> reader;
    reader.Parse(stream);
  }
  {
    auto stream = vorn_fuzz::StreamOver(data, size);
    TTableReader<PlainRecord> reader;
    reader.Parse(stream);
  }
  return 0;
}
