// The byte stream over a growable byte array shared through smart_ptr.
#pragma once

#include <windows.h>

#include "Common/vornByteBuffer.h"
#include "Common/vornByteStream.h"

namespace vornSDK::Common {

class CMemoryStream : public IByteStream {
 public:
  // Growth word: mode in the high 16 bits, factor in the low 16.
  static constexpr uint32_t GrowFixed = 0x00000;
  static constexpr uint32_t GrowMultiply = 0x10000;
  static constexpr uint32_t GrowAdd = 0x20000;
  // Doubling, as the save writers use.
  static constexpr uint32_t GrowDouble = GrowMultiply | 2;

  // capacity > 0 allocates that many bytes (not cleared); otherwise no buffer
  // until the first growing write.
  CMemoryStream(int32_t capacity, uint32_t access, uint32_t growth);
  // Shares `buffer` (nothing copied); the size is its element count.
  CMemoryStream(const ByteBuffer& buffer, uint32_t access, uint32_t growth);

  // The stream's array; its first GetSize() bytes are the contents.
  const ByteBuffer& GetBuffer() const { return buffer; }

  bool IsInvalid() override { return !buffer; }
  uint32_t ReadSome(void* out, uint32_t n) override;
  uint32_t WriteSome(const void* in, uint32_t n) override;
  bool Read(void* out, uint32_t n) override;
  bool Write(const void* in, uint32_t n) override;
  uint32_t GetStreamType() override { return StreamMemory; }
  uint32_t GetSize() override { return size; }
  bool Seek(int32_t offset, uint32_t origin) override;
  uint32_t Tell() override { return position; }

 private:
  uint32_t Capacity() const { return ByteCount(buffer); }
  // Makes room for n bytes at the position (growing or cutting n), copies
  // them when `in` is given, and moves the position; answers the count.
  uint32_t Advance(const void* in, uint32_t n);
  // A capacity of at least `needed`, or 0 when the growth word cannot grow.
  uint32_t GrownCapacity(uint32_t needed) const;

  ByteBuffer buffer;
  uint32_t position = 0;
  uint32_t size = 0;
  uint32_t access;
  uint32_t growth;
};

}  // namespace vornSDK::Common
