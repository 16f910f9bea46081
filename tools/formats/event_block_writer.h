// The event block of the save file: u32 n, then n pairs of u32 flag id and
// u32 value, in ascending id; the value is the u16 flag zero-extended, and 0
// for the ids 993, 10000, 11998 and 12000, which every load works out again.
// 4 + 8n bytes, little-endian, no tag or length of its own.
#pragma once

#include <cstdint>
#include <map>

#include "formats/byte_buffer.h"

namespace vorn_tools {

Bytes EventBlock(const std::map<uint32_t, uint16_t>& globalFlags);

}  // namespace vorn_tools
