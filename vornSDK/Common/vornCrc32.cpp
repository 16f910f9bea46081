#include "Common/vornCrc32.h"

#include <array>

namespace vornSDK::Common {
namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t CRC32Update(uint32_t crc, const void* bytes, uint32_t length) {
  if (bytes == nullptr || length == 0) return crc;
  const auto* p = static_cast<const uint8_t*>(bytes);
  uint32_t c = ~crc;
  for (uint32_t i = 0; i < length; ++i) c = kTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}

uint32_t CRC32(const void* bytes, uint32_t length) { return CRC32Update(0, bytes, length); }

}  // namespace vornSDK::Common
