/*
 * Reads the level and guard rows through TScrambledRow and sums the experience increments once the
 * base reader has parsed them.
 */
#include "Shop/TShopTables.h"

#include "Common/TScrambledRow.h"

bool TShopExpRecord::Read(vornSDK::Common::IByteStream& stream) {
  return TScrambledRow(stream).U8(level).U32(experience).ok;
}

bool TShopGuardRecord::Read(vornSDK::Common::IByteStream& stream) {
  return TScrambledRow(stream).U32(itemId).U8(level).ok;
}

bool TShopExpTableReader::Parse(vornSDK::Common::IByteStream& stream) {
  std::vector<TShopExpRecord>& rows = GetRows();
  const size_t before = rows.size();
  uint32_t total = before == 0 ? 0 : rows[before - 1].experience;
  const bool whole = TTableReader<TShopExpRecord>::Parse(stream);
  // Increments 10, 20, 30 become 10, 30, 60; a second Parse carries on from 60.
  for (size_t i = before; i < rows.size(); ++i) {
    total += rows[i].experience;
    rows[i].experience = total;
  }
  return whole;
}
