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

  // The level of the field's enemies: the stored floor plus the range, or the
  // current floor plus 3 for a range of 1000.
  std::uint32_t GetEnemyLevel() const;

  // The map screen's columns.
  const std::string& GetMapTitle() const { return column30; }
  std::uint8_t GetMapArea() const { return mapPage; }
  std::uint8_t GetMapPage() const { return mapValue32; }
  std::uint8_t GetMapNumber() const { return mapValue33; }
  std::uint8_t GetMapWindowFlag() const { return mapEntryFlag; }
  std::int32_t GetPageColumn() const { return static_cast<std::int32_t>(mapValue35); }
  std::int32_t GetPageRow() const { return static_cast<std::int32_t>(mapValue36); }
  // The map area and page of a field without a map screen, and the page that
  // stands for the area's first.
  static constexpr std::uint8_t NoMapArea = 0xFF;
  static constexpr std::uint8_t FirstPage = 0xFF;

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
