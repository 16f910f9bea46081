// Another chapter's hero as its save holds it, for the carry-over: money, hit
// points, the current class bit and the progress of each class in ascending
// bit order (the block has no count: it is the class table's twenty classes).
#pragma once

#include <cstdint>
#include <vector>

#include "Common/vornByteStream.h"

class THeroStatusSummary {
 public:
  static constexpr int ClassCount = 20;

  struct TClassProgress {
    uint8_t available = 0;
    uint32_t level = 0;
    uint32_t experience = 0;
  };

  // Reads the block; one cut short raises, naming the field.
  explicit THeroStatusSummary(vornSDK::Common::IByteStream& stream);
  virtual ~THeroStatusSummary() = default;

  // The highest level among the classes, at least 1.
  uint32_t GetHighestClassLevel() const;

  uint32_t money = 0;
  uint32_t hitPoints = 0;
  uint32_t classBit = 0;
  std::vector<TClassProgress> classes;
};
