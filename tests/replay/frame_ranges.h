// The frames a looking run keeps, written as ranges "FIRST-LAST" or
// "FIRST-LAST/EVERY" (inclusive, every EVERY-th from FIRST) separated by
// spaces: "23900-54728/8 24910-24960".
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn_test {

struct FrameRange {
  uint64_t first = 0, last = 0, every = 1;
};

// A word that is no range raises std::runtime_error naming it.
inline std::vector<FrameRange> ParseFrameRanges(const std::string& text) {
  std::vector<FrameRange> ranges;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    unsigned long long first = 0, last = 0, every = 1;
    int used = 0, usedEvery = 0;
    bool whole = std::sscanf(word.c_str(), "%llu-%llu%n", &first, &last, &used) == 2;
    if (whole && word[used] == '/') {
      whole = std::sscanf(word.c_str() + used, "/%llu%n", &every, &usedEvery) == 1;
      used += usedEvery;
    }
    if (!whole || static_cast<size_t>(used) != word.size() || word[0] == '-' || last < first || every == 0)
      throw std::runtime_error("\"" + word + "\" is not FIRST-LAST or FIRST-LAST/EVERY");
    ranges.push_back({first, last, every});
  }
  if (ranges.empty()) throw std::runtime_error("no frame range named");
  return ranges;
}

inline bool FrameKept(const std::vector<FrameRange>& ranges, uint64_t frame) {
  for (const FrameRange& range : ranges) {
    if (frame >= range.first && frame <= range.last && (frame - range.first) % range.every == 0) return true;
  }
  return false;
}

// One past the last frame any range names.
inline uint64_t FramesEnd(const std::vector<FrameRange>& ranges) {
  uint64_t end = 0;
  for (const FrameRange& range : ranges) end = range.last + 1 > end ? range.last + 1 : end;
  return end;
}

}  // namespace vorn_test
