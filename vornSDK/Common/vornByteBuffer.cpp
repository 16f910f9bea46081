#include "Common/vornByteBuffer.h"

namespace vornSDK::Common {
namespace {
uint8_t emptyData[1];
}  // namespace

ByteBuffer NewByteBuffer(uint32_t capacity) { return NewByteBuffer(capacity, capacity); }

ByteBuffer NewByteBuffer(uint32_t capacity, uint32_t count) {
  ByteBuffer buffer;
  if (capacity == 0) return buffer;
  // A pointer with a count of 0 owns nothing: no valid bytes is the shared
  // empty data.
  if (count == 0) return EmptyByteBuffer();
  buffer.reset(new uint8_t[capacity], true, count, true);
  return buffer;
}

ByteBuffer EmptyByteBuffer() {
  ByteBuffer buffer;
  buffer.reset(emptyData, false, 0);
  return buffer;
}

}  // namespace vornSDK::Common
