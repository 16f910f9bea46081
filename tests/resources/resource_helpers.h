// Reading whole streams and writing archives for the resource tests.
#pragma once

#include <string>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"
#include "formats/crfs_writer.h"
#include "support/temp_dir.h"

namespace resources_test {

using StreamPtr = vornSDK::VTL::smart_ptr<vornSDK::Common::IByteStream>;

// Every byte from the current position on, read in small pieces.
inline std::string ReadAll(const StreamPtr& stream) {
  std::string out;
  char buffer[700];
  for (uint32_t n; (n = stream->ReadSome(buffer, sizeof buffer)) != 0;) out.append(buffer, n);
  return out;
}

inline vorn_tools::Bytes B(const std::string& text) { return vorn_tools::Bytes(text.begin(), text.end()); }

inline std::string WriteArchive(const vorn_test::TempDir& dir, const std::string& name,
                                const vorn_tools::CrfsWriter& writer) {
  const vorn_tools::Bytes image = writer.Build();
  return dir.WriteFile(name, std::string(image.begin(), image.end())).string();
}

}  // namespace resources_test
