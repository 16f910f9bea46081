// Byte arrays as the streams, the compressor and the save blocks hand them
// around: a smart_ptr whose element count is the number of valid bytes.
#pragma once

#include <cstdint>

#include "VTL/smart_ptr.h"

namespace vornSDK::Common {

using ByteBuffer = VTL::smart_ptr<uint8_t>;

// A new owned array of `capacity` bytes (not cleared) whose element count is
// `count` (at most capacity); capacity 0 gives an empty pointer, count 0
// the empty data.
ByteBuffer NewByteBuffer(uint32_t capacity);
ByteBuffer NewByteBuffer(uint32_t capacity, uint32_t count);
// Empty but valid data: a non-null address with an element count of 0 (an
// empty pointer means failure).
ByteBuffer EmptyByteBuffer();
// Number of valid bytes (0 for an empty pointer).
inline uint32_t ByteCount(const ByteBuffer& buffer) { return static_cast<uint32_t>(buffer.size()); }

}  // namespace vornSDK::Common
