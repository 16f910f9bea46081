/*
 * Searches a trace for steps in order and decodes a save file into its payload.
 */
#include "support/replay/replay_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Global/SaveFileIo.h"

namespace vorn_test {

std::string MissingStep(const std::vector<std::string>& trace, const std::vector<std::string>& steps) {
  auto line = trace.begin();
  for (const std::string& step : steps) {
    // Matching the end lets a step leave out the frame: "sound 304" is found in "1234: sound 304".
    // The search only moves forward, which is what checks the order.
    line = std::find_if(line, trace.end(), [&](const std::string& text) { return text.ends_with(step); });
    if (line == trace.end()) return step;
  }
  return "";
}

std::string SavedContents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.empty()) return "";
  const auto buffer = vornSDK::Common::NewByteBuffer(static_cast<uint32_t>(bytes.size()),
                                                     static_cast<uint32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), buffer.get());
  vornSDK::Common::ByteBuffer payload;
  std::string fault;
  // EXPECT records the failure and goes on, as ASSERT cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(DecodeSavePayload(buffer, payload, fault)) << file << ": " << fault;
  return payload ? std::string(payload.get(), payload.get() + payload.size()) : "";
}

}  // namespace vorn_test
