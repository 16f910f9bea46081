// An "ExtraField.tbl" row: the monsters of one floor of the extra dungeon, two
// special monsters with their chances and a weighted list of the others. In
// the file a row is the floor and three ":"-separated texts: "monster:level:
// chance" twice, then "monster:level:weight" for each choice in turn.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/vornByteStream.h"

class TExtraFieldRecord {
 public:
  struct Choice {
    std::uint32_t monster = 0;
    std::uint32_t level = 0;
    std::uint16_t runningWeight = 0;  // this choice's weight plus those before it
  };

  TExtraFieldRecord() = default;
  virtual ~TExtraFieldRecord() = default;
  TExtraFieldRecord(const TExtraFieldRecord&) = default;
  TExtraFieldRecord& operator=(const TExtraFieldRecord&) = default;

  // A special text with fewer than three values leaves the rest 0; a choice
  // cut short at the end of the text is dropped.
  bool Read(vornSDK::Common::IByteStream& stream);
  bool ReadRow(vornSDK::Common::IByteStream& stream) { return Read(stream); }

  std::uint32_t floor = 0;
  float chance1 = 0;
  std::uint32_t monster1 = 0;
  std::uint32_t level1 = 0;
  float chance2 = 0;
  std::uint32_t monster2 = 0;
  std::uint32_t level2 = 0;
  std::uint16_t totalWeight = 0;
  std::vector<Choice> choices;
};
