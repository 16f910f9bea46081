// Readers of data-table values, stored with every byte inverted and rotated
// left by (its index mod 8); each value starts again at index 0, the bytes of
// a text continue after its 32-bit length at index 4.
#pragma once

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"

namespace vornSDK::Common {

// Reads exactly n bytes and restores them, buffer[i] with index firstIndex + i.
bool ReadScrambled(IByteStream& stream, void* buffer, uint32_t n, uint8_t firstIndex);
bool ReadScrambledU8(IByteStream& stream, uint8_t& value);
bool ReadScrambledU16(IByteStream& stream, uint16_t& value);
bool ReadScrambledU32(IByteStream& stream, uint32_t& value);
// The text up to its first NUL. False (text unchanged) for a short read or a
// length beyond what the stream holds; a length of 0 or with the top bit set
// raises CNullPointerException.
bool ReadScrambledString(IByteStream& stream, std::string& text);

}  // namespace vornSDK::Common
