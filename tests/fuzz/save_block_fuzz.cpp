// A save file's bytes: unwrapped (checksum) and inflated as the game decodes
// its save file and enemy book, within the save ceiling. The input is also
// wrapped with its checksum first, so that the inflater sees what a mutation
// made of it instead of a checksum that no longer matches.
#include <cstdint>
#include <cstring>
#include <string>

#include "Common/vornByteBuffer.h"
#include "Common/vornSaveBlock.h"
#include "Global/SaveFileIo.h"
#include "fuzz_support.h"

namespace {

void Decode(const vornSDK::Common::ByteBuffer& file) {
  using namespace vornSDK::Common;
  ByteBuffer payload;
  std::string fault;
  if (DecodeSavePayload(file, payload, fault) && ByteCount(payload) > SaveDataLimit) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornSDK::Common;
  if (size == 0) return 0;
  const auto count = static_cast<uint32_t>(size);
  ByteBuffer file = NewByteBuffer(count, count);
  std::memcpy(file.get(), data, size);
  Decode(file);
  Decode(ScrambleBlockWithKey(data, count, data[0]));
  return 0;
}
