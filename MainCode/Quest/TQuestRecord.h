// One request of "Quest.tbl": its name and level, the three condition texts
// (board, class, clear), the reward text and the four lines of its detail.
// Condition and reward texts are ":"-joined tokens, keywords followed by
// their operands.
#pragma once

#include <cstdint>
#include <string>

#include "Common/TTableReader.h"
#include "Common/vornByteStream.h"

class TQuestRecord {
 public:
  static constexpr int DescriptionLines = 4;
  static constexpr int RewardItems = 5;

  TQuestRecord() = default;
  TQuestRecord(const TQuestRecord&) = default;
  TQuestRecord& operator=(const TQuestRecord&) = default;
  virtual ~TQuestRecord() = default;

  // One row, every value scrambled: id, name, level, the board, class and
  // clear conditions, the reward text, five (item id, chance) pairs, the
  // money and the four description lines. The pairs with an item become
  // ":Item:<chance>:<id>" parts of the reward; what their chances leave of
  // 100, when above 0, becomes ":Bell:<rest>:<money>". False at the first
  // value that cannot be read.
  bool ReadRow(vornSDK::Common::IByteStream& stream);

  uint32_t id = 0;
  std::string name;
  uint32_t level = 0;
  std::string boardCondition;
  std::string classCondition;
  std::string clearCondition;
  std::string reward;
  std::string description[DescriptionLines];
};

// The reader of "Quest.tbl", one TQuestRecord a row: the common table
// reader that ReadGameTable opens the table with.
using TQuestTableReader = TTableReader<TQuestRecord>;
