// Streams over bytes held in memory, as the resource files of the tests come.
#pragma once

#include <cstring>

#include "Common/vornMemoryStream.h"
#include "VTL/smart_ptr.h"
#include "formats/byte_buffer.h"

namespace vorn_test {

// A copy of the bytes in a buffer of exactly their size.
inline vornSDK::Common::ByteBuffer ByteBufferOf(const vorn_tools::Bytes& bytes) {
  using namespace vornSDK::Common;
  const auto size = static_cast<uint32_t>(bytes.size());
  ByteBuffer buffer = size ? NewByteBuffer(size, size) : EmptyByteBuffer();
  if (size) std::memcpy(buffer.get(), bytes.data(), size);
  return buffer;
}

// A read-only stream over a copy of the bytes; it does not grow.
inline vornSDK::Common::CMemoryStream MemoryStreamOf(const vorn_tools::Bytes& bytes) {
  using vornSDK::Common::CMemoryStream;
  return CMemoryStream(ByteBufferOf(bytes), GENERIC_READ, CMemoryStream::GrowFixed);
}

// The same stream on the heap, as a file opened by name is handed out.
inline vornSDK::VTL::smart_ptr<vornSDK::Common::IByteStream> NewMemoryStream(const vorn_tools::Bytes& bytes) {
  using vornSDK::Common::CMemoryStream;
  return vornSDK::VTL::smart_ptr<vornSDK::Common::IByteStream>(
      new CMemoryStream(ByteBufferOf(bytes), GENERIC_READ, CMemoryStream::GrowFixed));
}

}  // namespace vorn_test
