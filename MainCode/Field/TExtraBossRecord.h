// An "ExtraBoss.tbl" row: a key and up to five weighted groups, each a text of
// "first:second:weight" choices. A group whose weights add up to 0 (as 16
// bits) is dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/vornByteStream.h"

class TExtraBossRecord {
 public:
  struct Choice {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint16_t weight = 0;
  };
  struct Group {
    std::uint16_t totalWeight = 0;
    std::vector<Choice> choices;
  };
  static constexpr int TextCount = 5;

  TExtraBossRecord() = default;
  virtual ~TExtraBossRecord() = default;
  TExtraBossRecord(const TExtraBossRecord&) = default;
  TExtraBossRecord& operator=(const TExtraBossRecord&) = default;

  bool Read(vornSDK::Common::IByteStream& stream);
  bool ReadRow(vornSDK::Common::IByteStream& stream) { return Read(stream); }

  std::uint32_t key = 0;
  std::uint16_t groupCount = 0;
  std::vector<Group> groups;
};
