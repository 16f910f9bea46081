// An event record file (.pev): the record of every id its index names (at
// most 16 of them) and of an id it lacks, each read as a map's event entry
// asks for it.
#include <cstdint>
#include <cstring>

#include "Common/vornException.h"
#include "Map/TMapEventRecord.h"
#include "fuzz_support.h"

namespace {

constexpr uint32_t MaxIds = 16;
constexpr uint32_t MissingId = 0xFFFFFFF0;

void ReadRecord(const uint8_t* data, size_t size, uint32_t id) {
  auto stream = vorn_fuzz::StreamOver(data, size);
  TMapEventRecord record;
  record.fileName = "fuzz.pev";
  record.recordId = id;
  try {
    record.ReadPevRecord(stream);
  } catch (const vornSDK::Common::CException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The plain index: header words, the count, then (id, offset) pairs.
  uint32_t count = 0;
  if (size >= 12) std::memcpy(&count, data + 8, 4);
  for (uint32_t k = 0; k < count && k < MaxIds && 12 + 8 * (k + 1) <= size; ++k) {
    uint32_t id = 0;
    std::memcpy(&id, data + 12 + 8 * k, 4);
    ReadRecord(data, size, id);
  }
  ReadRecord(data, size, MissingId);
  return 0;
}
