/*
 * Reads, writes and seeks over one byte array with a single position for all three. Writes and
 * forward seeks both pass through Advance, which asks GrownCapacity for a larger array when the
 * current one is too short and cuts the count when it cannot grow. Read and Write check the access
 * bits and demand the full count, while ReadSome and WriteSome check no access and answer what was
 * moved.
 */
#include "Common/vornMemoryStream.h"

#include <cstring>

namespace vornSDK::Common {

CMemoryStream::CMemoryStream(int32_t capacity, uint32_t access, uint32_t growth) : access(access), growth(growth) {
  if (capacity > 0) buffer = NewByteBuffer(static_cast<uint32_t>(capacity));
}

CMemoryStream::CMemoryStream(const ByteBuffer& buffer, uint32_t access, uint32_t growth)
    : buffer(buffer), size(ByteCount(buffer)), access(access), growth(growth) {}

uint32_t CMemoryStream::ReadSome(void* out, uint32_t n) {
  const uint32_t capacity = Capacity();
  if (position >= capacity) return 0;
  if (n > capacity - position) n = capacity - position;
  if (n != 0) std::memcpy(out, buffer.get(position), n);
  position += n;
  return n;
}

uint32_t CMemoryStream::WriteSome(const void* in, uint32_t n) { return Advance(in, n); }

bool CMemoryStream::Read(void* out, uint32_t n) {
  if (!(access & GENERIC_READ)) return false;
  return ReadSome(out, n) == n;
}

bool CMemoryStream::Write(const void* in, uint32_t n) {
  if (!(access & GENERIC_WRITE)) return false;
  return WriteSome(in, n) == n;
}

uint32_t CMemoryStream::GrownCapacity(uint32_t needed) const {
  const uint32_t mode = growth & 0xFFFF0000u;
  const uint64_t factor = growth & 0xFFFFu;
  uint64_t capacity = Capacity();
  if (mode == GrowMultiply) {
    // A factor of 0 or 1 cannot grow: treated as a fixed buffer.
    if (factor < 2) return 0;
    capacity *= factor;
    // Multiplying zero stays zero, so an empty buffer starts from 512: with factor 2 and 1500
    // bytes needed it goes 512, 1024, 2048.
    if (capacity == 0) capacity = 512;
    while (capacity < needed) capacity *= factor;
    return capacity > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(capacity);
  }
  if (mode == GrowAdd) {
    if (factor == 0) return 0;
    capacity += factor;
    while (capacity < needed) capacity += factor;
    return capacity > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(capacity);
  }
  return 0;
}

uint32_t CMemoryStream::Advance(const void* in, uint32_t n) {
  uint32_t capacity = Capacity();
  const uint64_t needed = static_cast<uint64_t>(position) + n;
  if (capacity < needed) {
    // Zero means no growth, and the write is then cut: a fixed 10-byte buffer at position 8 takes
    // 2 of 5 bytes.
    const uint32_t grown = needed > 0xFFFFFFFFu ? 0 : GrownCapacity(static_cast<uint32_t>(needed));
    if (grown > capacity) {
      ByteBuffer larger = NewByteBuffer(grown);
      const uint32_t kept = position < capacity ? position : capacity;
      if (kept != 0) std::memcpy(larger.get(), buffer.get(), kept);
      std::memset(larger.get(kept), 0, grown - kept);
      // Holders of the former array, such as whoever gave the constructor its buffer, no longer
      // see later writes.
      buffer = larger;
      capacity = grown;
    }
    // Fixed buffers cut the write at their end.
    n = position >= capacity ? 0 : (capacity - position < n ? capacity - position : n);
  }
  if (in != nullptr && n != 0) std::memcpy(buffer.get(position), in, n);
  position += n;
  if (position > size) size = position;
  return n;
}

bool CMemoryStream::Seek(int32_t offset, uint32_t origin) {
  const uint32_t savedPosition = position;
  const uint32_t savedSize = size;
  if (origin > FILE_END) return false;
  if (offset >= 0) {
    if (origin == FILE_BEGIN) position = 0;
    if (origin == FILE_END) position = GetSize();
    const uint32_t distance = static_cast<uint32_t>(offset);
    // A cut move counts as failure: seeking to 12 in a fixed 10-byte buffer moves only 10, and
    // position and size are put back below.
    if (Advance(nullptr, distance) == distance) return true;
  } else {
    if (origin == FILE_BEGIN) return false;
    if (origin == FILE_END) position = GetSize();
    // Widened first, because the negation of the lowest int32_t value, -2147483648, does not fit a
    // signed 32-bit number.
    const uint32_t distance = static_cast<uint32_t>(-static_cast<int64_t>(offset));
    if (distance <= position) {
      position -= distance;
      return true;
    }
  }
  position = savedPosition;
  size = savedSize;
  return false;
}

}  // namespace vornSDK::Common
