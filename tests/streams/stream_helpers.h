// Bridges between the writers' byte vectors and the SDK's byte buffers.
#pragma once

#include <windows.h>

#include <cstring>

#include "Common/vornByteBuffer.h"
#include "Common/vornMemoryStream.h"
#include "formats/byte_buffer.h"

namespace streams_test {

inline vornSDK::Common::ByteBuffer ToBuffer(const vorn_tools::Bytes& bytes) {
  auto buffer = vornSDK::Common::NewByteBuffer(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(buffer.get(), bytes.data(), bytes.size());
  return buffer;
}

inline vorn_tools::Bytes ToBytes(const vornSDK::Common::ByteBuffer& buffer) {
  const uint8_t* p = buffer.get();
  return p ? vorn_tools::Bytes(p, p + buffer.size()) : vorn_tools::Bytes();
}

// A read-only stream over a copy of the bytes.
inline vornSDK::Common::CMemoryStream ReadStream(const vorn_tools::Bytes& bytes) {
  return vornSDK::Common::CMemoryStream(ToBuffer(bytes), GENERIC_READ, 0);
}

}  // namespace streams_test
