/*
 * Compares a test's text lines or raw bytes with a stored file, or stores them when the
 * environment asks for an update. Both comparisons check for the update first, so a golden file
 * need not exist before it is stored. Results come back as assertion results whose message points
 * to the first difference.
 */
#include "support/golden_text.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace vorn_test {

namespace {

::testing::AssertionResult Store(const std::string& bytes, const std::filesystem::path& file) {
  // Lets the first golden file of a new folder be stored without making the folder by hand.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  if (!out) return ::testing::AssertionFailure() << "cannot write " << file;
  std::cout << "stored " << file.string() << "\n";
  return ::testing::AssertionSuccess();
}

// Reads the whole file in binary, so line ends stay as stored; bytes is left untouched when the
// file does not open.
bool Read(const std::filesystem::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

}  // namespace

bool UpdatingGolden() {
  const char* update = std::getenv("VORN_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

::testing::AssertionResult MatchesGoldenLines(const std::vector<std::string>& lines,
                                              const std::filesystem::path& file) {
  if (UpdatingGolden()) {
    std::string text;
    // Every line gets a newline, the last one too, and getline takes it off again; a line that
    // itself holds a newline would read back as two.
    for (const std::string& line : lines) text += line + "\n";
    return Store(text, file);
  }
  std::string text;
  if (!Read(file, text)) return ::testing::AssertionFailure() << "no stored file at " << file;
  std::istringstream in(text);
  std::vector<std::string> stored;
  for (std::string line; std::getline(in, line);) stored.push_back(line);
  // Only the common length is compared here, so a changed line is reported ahead of a differing
  // count.
  for (size_t i = 0; i < std::min(stored.size(), lines.size()); ++i) {
    if (lines[i] != stored[i]) {
      return ::testing::AssertionFailure() << "line " << i + 1 << " of " << file << "\n  stored: " << stored[i]
                                           << "\n  now:    " << lines[i];
    }
  }
  if (stored.size() != lines.size()) {
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << file << " holds " << stored.size() << " lines, the run gave " << lines.size();
    // The shorter length is the index of the first unmatched line: with 3 stored and 5 now,
    // lines[3] is named as extra.
    const size_t first = std::min(stored.size(), lines.size());
    if (first < lines.size()) failure << "; the first extra: " << lines[first];
    if (first < stored.size()) failure << "; the first missing: " << stored[first];
    return failure;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchesGoldenBytes(const std::string& bytes, const std::filesystem::path& file) {
  if (UpdatingGolden()) return Store(bytes, file);
  std::string stored;
  if (!Read(file, stored)) return ::testing::AssertionFailure() << "no stored file at " << file;
  if (stored == bytes) return ::testing::AssertionSuccess();
  // Ends at the first unequal byte, or at the shorter length when one is the start of the other:
  // "abc" against "abcd" gives 3.
  size_t at = 0;
  while (at < stored.size() && at < bytes.size() && stored[at] == bytes[at]) ++at;
  return ::testing::AssertionFailure() << file << ": " << bytes.size() << " bytes against " << stored.size()
                                       << " stored, first difference at byte " << at;
}

}  // namespace vorn_test
