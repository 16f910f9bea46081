// Save blocks: the CRC-32 of everything after it (4 bytes, little-endian), a
// key byte, then the data bytes inverted and rotated left within the byte by
// (index + key) mod 8.
#pragma once

#include <cstdint>

#include "Common/vornByteBuffer.h"

namespace vornSDK::Common {

// The most that the zlib payload of a save block (the save file, the enemy
// book) may inflate to. The game's saves hold tens to hundreds of kilobytes;
// a payload that claims more than this is damaged and is refused before it
// can exhaust memory. Refusing one costs inflating up to the ceiling, so it
// stays a few megabytes: a few milliseconds.
inline constexpr uint32_t SaveDataLimit = 4u << 20;

// size + 5 bytes, keyed with the low byte of the calendar time; empty for a
// null pointer.
ByteBuffer ScrambleBlock(const void* data, uint32_t size);
// The same with a given key (for writers that must be reproducible).
ByteBuffer ScrambleBlockWithKey(const void* data, uint32_t size, uint8_t key);
// size - 5 bytes; empty for a null or short block or a CRC that does not
// match. A block of the 5-byte head alone holds empty data.
ByteBuffer UnscrambleBlock(const void* block, uint32_t size);

}  // namespace vornSDK::Common
