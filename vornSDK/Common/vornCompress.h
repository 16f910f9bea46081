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
  // Inflates one complete zlib stream; a cut or corrupt stream fails.
  ByteBuffer Uncompress(const void* source, uint32_t size);

 private:
  ByteBuffer input;
  ByteBuffer output;
  int32_t level;
};

}  // namespace vornSDK::Common
