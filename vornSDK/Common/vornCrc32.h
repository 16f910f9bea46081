// The standard CRC-32 (reflected polynomial 0xEDB88320, register preset to all
// ones, result inverted), as stored in save blocks.
#pragma once

#include <cstdint>

namespace vornSDK::Common {

// CRC-32 of length bytes; an empty block gives 0.
uint32_t CRC32(const void* bytes, uint32_t length);

// Continues a CRC over more bytes: CRC32Update(CRC32(a), b) == CRC32(a + b).
uint32_t CRC32Update(uint32_t crc, const void* bytes, uint32_t length);

}  // namespace vornSDK::Common
