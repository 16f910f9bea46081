#include "Common/vornCrc32.h"

#include <zlib.h>

namespace vornSDK::Common {

// zlib's CRC-32 is this one (same polynomial, preset and inversion), and it
// reads several bytes a step: a save block of megabytes is checked in a
// fraction of the time a byte-wise table takes.
uint32_t CRC32Update(uint32_t crc, const void* bytes, uint32_t length) {
  if (bytes == nullptr || length == 0) return crc;
  return static_cast<uint32_t>(crc32(crc, static_cast<const Bytef*>(bytes), length));
}

uint32_t CRC32(const void* bytes, uint32_t length) { return CRC32Update(0, bytes, length); }

}  // namespace vornSDK::Common
