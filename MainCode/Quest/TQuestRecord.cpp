/*
 * Reads a request's columns in their fixed order and folds the item and money columns into the
 * reward text that the reward code later parses.
 */
#include "Quest/TQuestRecord.h"

#include "Common/TScrambledRow.h"
#include "Common/vornString.h"

bool TQuestRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  TScrambledRow in(stream);
  in.U32(id).Text(name).U32(level).Text(boardCondition).Text(classCondition).Text(clearCondition).Text(reward);
  int32_t rest = 100;
  for (int i = 0; i < RewardItems; ++i) {
    uint32_t itemId = 0;
    uint16_t chance = 0;
    in.U32(itemId).U16(chance);
    if (!in.ok) return false;
    if (itemId == 0) continue;
    rest -= chance;
    reward += vornSDK::Common::MakeString(":Item:%d:%d", static_cast<int>(chance), static_cast<int>(itemId));
  }
  uint32_t money = 0;
  in.U32(money);
  if (!in.ok) return false;
  // Item chances of 30 and 20 leave 50, so money of 500 appends ":Bell:50:500". With nothing left,
  // no money part is written.
  if (rest > 0) reward += vornSDK::Common::MakeString(":Bell:%d:%d", static_cast<int>(rest), static_cast<int>(money));
  for (std::string& line : description) in.Text(line);
  return in.ok;
}
