/*
 * Reads the rows of both sound mapping tables, files them in nested maps by name or effect key,
 * and works out how far distance quietens an animation's sound.
 */
#include "Sound/TSoundTables.h"

#include "Common/vornTableReader.h"

using vornSDK::Common::IByteStream;
using vornSDK::Common::ReadScrambledString;
using vornSDK::Common::ReadScrambledU16;
using vornSDK::Common::ReadScrambledU32;
using vornSDK::Common::ReadScrambledU8;

bool TAniSeRecord::ReadRow(IByteStream& s) {
  // Fields are read in file order and the chain stops at the first failure, leaving the later
  // fields untouched.
  return ReadScrambledString(s, animation) && ReadScrambledU16(s, motion) && ReadScrambledU8(s, keyValue) &&
         ReadScrambledU32(s, seId) && ReadScrambledU8(s, flag);
}

bool TMtaSeRecord::ReadRow(IByteStream& s) {
  return ReadScrambledU32(s, effectKey) && ReadScrambledU8(s, seKey) && ReadScrambledU32(s, seId) &&
         ReadScrambledU32(s, volume) && ReadScrambledU8(s, lastValue);
}

void FileAniSeRows(const std::vector<TAniSeRecord>& rows, TAniSeTable& table) {
  for (const TAniSeRecord& row : rows) table[row.animation].emplace(row.GetKeyWord(), row);
}

void FileMtaSeRows(const std::vector<TMtaSeRecord>& rows, TMtaSeTable& table) {
  for (const TMtaSeRecord& row : rows) table[row.effectKey].emplace(row.seKey, row);
}

bool AnimationSeVolume(const TAniSeRecord& record, bool isHero, float distance, int32_t& volume) {
  volume = 0;
  if (record.flag != 1 || isHero || distance < 3.0f) return true;
  if (distance >= 8.0f) return false;
  // Falls by 400 per unit beyond 3: distance 5 gives -800, and just under 8 gives nearly -2000.
  volume = static_cast<int32_t>(-400.0f * (distance - 3.0f));
  return true;
}
