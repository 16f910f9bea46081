// Helpers of the document tests: what the log gained, and streams over bytes.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

#include "Common/vornByteBuffer.h"
#include "Common/vornMemoryStream.h"
#include "formats/byte_buffer.h"
#include "support/log_in_temp_dir.h"

namespace mta_test {

using vorn_test::LogWatch;
using vorn_test::ReadLog;

// A read-only stream over a copy of the bytes.
inline vornSDK::Common::CMemoryStream ReadStream(const vorn_tools::Bytes& bytes) {
  auto buffer = vornSDK::Common::NewByteBuffer(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(buffer.get(), bytes.data(), bytes.size());
  return vornSDK::Common::CMemoryStream(buffer, GENERIC_READ, 0);
}

}  // namespace mta_test
