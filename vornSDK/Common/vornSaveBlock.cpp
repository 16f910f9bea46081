/*
 * Packs data into checksummed save blocks and unpacks them. ScrambleBlock takes a key from the
 * clock and leaves the work to ScrambleBlockWithKey; UnscrambleBlock checks the CRC before it
 * decodes anything. Failures answer a default ByteBuffer.
 */
#include "Common/vornSaveBlock.h"

#include <ctime>

#include "Common/vornCrc32.h"

namespace vornSDK::Common {
namespace {

constexpr uint32_t HeadSize = 5;

inline uint8_t RotateLeft(uint8_t v, unsigned n) {
  // Only the count mod 8 matters, so callers may pass index + key unreduced, or 8 for no rotation.
  n &= 7;
  return n == 0 ? v : static_cast<uint8_t>((v << n) | (v >> (8 - n)));
}

}  // namespace

ByteBuffer ScrambleBlockWithKey(const void* data, uint32_t size, uint8_t key) {
  // The upper bound keeps size + HeadSize from wrapping in 32 bits.
  if (data == nullptr || size > 0xFFFFFFFFu - HeadSize) return ByteBuffer();
  ByteBuffer block = NewByteBuffer(size + HeadSize);
  uint8_t* out = block.get();
  const auto* in = static_cast<const uint8_t*>(data);
  out[4] = key;
  // For example, byte 0x0F at index 1 with key 2 inverts to 0xF0 and rotates by 3 to 0x87.
  for (uint32_t i = 0; i < size; ++i) out[HeadSize + i] = RotateLeft(static_cast<uint8_t>(~in[i]), i + key);
  // The CRC covers the key byte too, so it is computed after key and data are in place.
  const uint32_t crc = CRC32(out + 4, size + 1);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(crc >> (8 * i));
  return block;
}

ByteBuffer ScrambleBlock(const void* data, uint32_t size) {
  return ScrambleBlockWithKey(data, size, static_cast<uint8_t>(std::time(nullptr) & 0xFF));
}

ByteBuffer UnscrambleBlock(const void* block, uint32_t size) {
  if (block == nullptr || size < HeadSize) return ByteBuffer();
  const auto* in = static_cast<const uint8_t*>(block);
  const uint32_t stored = static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
                          (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
  if (CRC32(in + 4, size - 4) != stored) return ByteBuffer();
  const uint8_t key = in[4];
  const uint32_t n = size - HeadSize;
  ByteBuffer data = NewByteBuffer(n);
  // A valid block without data answers EmptyByteBuffer(), not the default buffer used for
  // failures.
  if (n == 0) return EmptyByteBuffer();
  uint8_t* out = data.get();
  // Inverting and rotating commute: rotate back, then invert.
  for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(~RotateLeft(in[HeadSize + i], 8 - ((i + key) & 7)));
  return data;
}

}  // namespace vornSDK::Common
