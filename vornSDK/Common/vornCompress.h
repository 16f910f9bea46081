// Whole-block zlib compression through two fixed chunk buffers. Results are
// new arrays whose element count is the number of valid bytes; an empty
// pointer means failure (null or empty input, or any zlib error).
#pragma once

#include <cstdint>

#include "Common/vornByteBuffer.h"

namespace vornSDK::Common {

class CCompressor {
 public:
  // Asks Compress for the level given at construction.
  static constexpr int32_t ConstructionLevel = 0x7FFFFFFF;

  // Chunk sizes of 0 or less allocate no chunk buffer; level -1 is zlib's default.
  CCompressor(int32_t inputSize, int32_t outputSize, int32_t level);

  ByteBuffer Compress(const void* source, uint32_t size, int32_t level = ConstructionLevel);
  // Inflates one complete zlib stream of at most `limit` bytes; a cut or
  // corrupt stream fails, and so does one that would inflate past the limit.
  // The limit is the caller's ceiling for what it expects (an archive entry's
  // recorded size, a fixed ceiling for saves and installer files), never a
  // size reserved ahead: the result grows only as the stream yields bytes.
  ByteBuffer Uncompress(const void* source, uint32_t size, uint32_t limit);

 private:
  ByteBuffer input;
  ByteBuffer output;
  int32_t level;
};

}  // namespace vornSDK::Common
