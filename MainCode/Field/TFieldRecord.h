// The "Field.tbl" row of one map, dungeon or town: area name, music, texture
// pack, floors, the chances and weights of treasure points and barrels,
// whether the map's object state survives a visit, and the map screen's
// settings. The field manager files the rows by map file name.
#pragma once

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"

class TFieldRecord {
 public:
  // The floor and floor-range value that stands for the field manager's
  // current floor.
  static constexpr std::uint16_t CurrentFloor = 1000;
  // The map page of a field without a map screen.
  static constexpr std::uint8_t NoMapPage = 0xFF;

  TFieldRecord() = default;
  virtual ~TFieldRecord() = default;
  TFieldRecord(const TFieldRecord&) = default;
  TFieldRecord& operator=(const TFieldRecord&) = default;

  // The 36 columns in order; false at the first value that does not read (the
  // record keeps what was read). The three weight groups become running sums.
  bool Read(vornSDK::Common::IByteStream& stream);
  bool ReadRow(vornSDK::Common::IByteStream& stream) { return Read(stream); }

  // The floor column, or the field manager's current floor for 1000.
  std::uint32_t GetFloor() const;
  // The highest floor of the field: the current floor plus 3 for a range of
  // 1000, else the floor plus the range.
  std::uint32_t GetFloorLimit() const;

  std::string mapFile;
  std::uint8_t kind = 0;
  std::string areaName;
  std::string music;
  std::string texturePack;
  std::uint16_t floor = 0;
  std::uint16_t fewestTreasures = 0;
  std::uint16_t mostTreasures = 0;
  float chances[3] = {0, 0, 0};
  float weightsA[6] = {0, 0, 0, 0, 0, 0};
  float weightsB[6] = {0, 0, 0, 0, 0, 0};
  float weightsC[3] = {0, 0, 0};
  std::uint16_t floorRange = 0;
  std::uint8_t area = 0;
  std::uint8_t keepState = 0;
  std::string column30;
  std::uint8_t mapPage = 0;
  std::uint8_t mapValue32 = 0;
  std::uint8_t mapValue33 = 0;
  std::uint8_t mapEntryFlag = 0;
  std::uint32_t mapValue35 = 0;
  std::uint32_t mapValue36 = 0;
};
