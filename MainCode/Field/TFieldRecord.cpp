/*
 * Fills a map's record from the scrambled table stream and works out its floors and enemy level.
 * Where a tested column holds 1000, the getters ask the field manager on each call, so their
 * answers follow the current floor while the record keeps the 1000.
 */
#include "Field/TFieldRecord.h"

#include "Common/vornTableReader.h"
#include "Field/TFieldManager.h"
#include "Field/TableValues.h"

using namespace vornSDK::Common;

bool TFieldRecord::Read(IByteStream& s) {
  // The chain stops at the first failed read, leaving later fields at their earlier values. The
  // calls must stay in column order.
  return ReadScrambledString(s, mapFile) && ReadScrambledU8(s, kind) && ReadScrambledString(s, areaName) &&
         ReadScrambledString(s, music) && ReadScrambledString(s, texturePack) && ReadScrambledU16(s, floor) &&
         ReadScrambledU16(s, fewestTreasures) && ReadScrambledU16(s, mostTreasures) &&
         ReadScrambledFloat(s, chances[0]) && ReadScrambledFloat(s, chances[1]) &&
         ReadScrambledFloat(s, chances[2]) && ReadRunningSums(s, weightsA, 6) && ReadRunningSums(s, weightsB, 6) &&
         ReadRunningSums(s, weightsC, 3) && ReadScrambledU16(s, floorRange) && ReadScrambledU8(s, area) &&
         ReadScrambledU8(s, keepState) && ReadScrambledString(s, column30) && ReadScrambledU8(s, mapPage) &&
         ReadScrambledU8(s, mapValue32) && ReadScrambledU8(s, mapValue33) && ReadScrambledU8(s, mapEntryFlag) &&
         ReadScrambledU32(s, mapValue35) && ReadScrambledU32(s, mapValue36);
}

std::uint32_t TFieldRecord::GetFloor() const {
  return floor == CurrentFloor ? *GetFieldManager()->GetFloor() : floor;
}

std::uint32_t TFieldRecord::GetFloorLimit() const {
  // On current floor 12, a range of 1000 gives 15, while a floor of 1000 with range 4 gives 16.
  if (floorRange == CurrentFloor) return *GetFieldManager()->GetFloor() + 3u;
  // A field on the current floor counts its range from that floor, not from
  // the stand-in value.
  return GetFloor() + floorRange;
}

std::uint32_t TFieldRecord::GetEnemyLevel() const {
  if (floorRange == CurrentFloor) return *GetFieldManager()->GetFloor() + 3u;
  return static_cast<std::uint32_t>(floor) + floorRange;
}
