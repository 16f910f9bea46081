// The log of these tests lies in a folder of its own per process, so that
// parallel test processes do not share one file; tests read what was added.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

#include "Common/vornByteBuffer.h"
#include "Common/vornMemoryStream.h"
#include "lib/byte_buffer.h"

namespace mta_test {

// The whole log file as written so far.
std::string ReadLog();

// What the log gained since the object was made.
class LogWatch {
 public:
  LogWatch() : start(ReadLog().size()) {}
  std::string Added() const { return ReadLog().substr(start); }

 private:
  size_t start;
};

// A read-only stream over a copy of the bytes.
inline vornSDK::Common::CMemoryStream ReadStream(const vorn_tools::Bytes& bytes) {
  auto buffer = vornSDK::Common::NewByteBuffer(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(buffer.get(), bytes.data(), bytes.size());
  return vornSDK::Common::CMemoryStream(buffer, GENERIC_READ, 0);
}

}  // namespace mta_test
