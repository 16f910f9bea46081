/*
 * Reads treasure rows and treasure boxes from scrambled table data, and carries a box's placed
 * flag through the save file. Table reads chain their fields in column order and stop at the first
 * failure, so after a false the record may be only partly filled.
 */
#include "Common/TCheckedReader.h"
#include "Common/vornException.h"
#include "Common/vornTableReader.h"
#include "Field/TTreasureBoxRecord.h"
#include "Field/TTreasureRecord.h"

using namespace vornSDK::Common;

bool TTreasureRecord::ReadRow(IByteStream& s) {
  return ReadScrambledU16(s, kind) && ReadScrambledU32(s, itemId) && ReadScrambledU16(s, lowestLevel) &&
         ReadScrambledU16(s, highestLevel) && ReadScrambledU8(s, extraClassFlag) && ReadScrambledU8(s, rareFlag) &&
         ReadScrambledU8(s, specialFlag) && ReadScrambledU8(s, barrelFlag) && ReadScrambledU16(s, weight);
}

bool TTreasureBoxRecord::Read(IByteStream& s) {
  placed = 0;
  return ReadScrambledU32(s, boxId) && ReadScrambledU32(s, itemId) && ReadScrambledU8(s, look);
}

// The id goes out low byte first, then the flag: 0x01020304 becomes 04 03 02 01.
void TTreasureBoxRecord::Save(IByteStream& stream) const {
  std::uint8_t bytes[5] = {static_cast<std::uint8_t>(boxId), static_cast<std::uint8_t>(boxId >> 8),
                           static_cast<std::uint8_t>(boxId >> 16), static_cast<std::uint8_t>(boxId >> 24), placed};
  if (!stream.Write(bytes, sizeof bytes)) VORN_THROW(CRuntimeException, "TTreasureBoxRecord::Save");
}

// Takes only the flag, so the stream must already stand past the four id bytes.
void TTreasureBoxRecord::Load(IByteStream& stream) {
  TCheckedReader in(stream, "save file");
  placed = in.U8("treasure box placed flag");
}
