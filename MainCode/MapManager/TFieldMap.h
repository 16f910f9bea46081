// The map screen's picture of one map file with the cells the hero has walked
// through: a dungeon map drawn from one chip sprite per cell, a town map from
// one picture cut into cells of 32 texels. The map window builds them once and
// keeps them in one manager per page of a map area.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/vornByteStream.h"
#include "Field/TFieldRecord.h"
#include "Map/TVisitedCells.h"
#include "MapManager/TFieldMapInfo.h"
#include "dx/dx8_3d/vornSprite8.h"

class TFieldMap {
 public:
  virtual ~TFieldMap() = default;
  TFieldMap(const TFieldMap&) = delete;
  TFieldMap& operator=(const TFieldMap&) = delete;

  // The map file name (u8 length with the NUL, the bytes, the NUL), the u32
  // cell count and the cells. A failed write raises.
  virtual void Save(vornSDK::Common::IByteStream& stream);
  // The cell count and the cells after the name: a count of another size is
  // read past and changes nothing; true when the cells replaced hold a 1. A
  // block cut short raises.
  virtual bool Load(vornSDK::Common::IByteStream& stream);
  virtual void Update() {}
  // Marks the cells of the hero's position while the hero is on this map.
  virtual void RecordVisit() = 0;
  virtual void Draw(int32_t dx, int32_t dy, float scale, bool reveal) = 0;
  virtual TVisitedCells* GetVisitedCells() { return &visitedCells; }

  const TFieldRecord* GetRecord() const { return record; }

 protected:
  // The record filed under the info's map name; a name without one raises.
  explicit TFieldMap(const TFieldMapInfo& info);
  // The hero cursor on the map the hero is on, at the page's centre.
  void DrawHeroCursor(int32_t dx, int32_t dy) const;
  // True when the current field is on this map's page (or map).
  static bool SamePage(const TFieldRecord* a, const TFieldRecord* b);

  const TFieldRecord* record;
  TVisitedCells visitedCells;
};

class TDungeonFieldMap : public TFieldMap {
 public:
  static constexpr uint32_t CellPixels = 8;

  explicit TDungeonFieldMap(const TFieldMapInfo& info);
  void RecordVisit() override;
  void Draw(int32_t dx, int32_t dy, float scale, bool reveal) override;

  uint32_t GetWidth() const { return width; }
  uint32_t GetHeight() const { return height; }
  const std::vector<vornSDK::DX8::CSprite>& GetChips() const { return chips; }

 private:
  uint32_t width;
  uint32_t height;
  std::vector<vornSDK::DX8::CSprite> chips;
};

class TTownFieldMap : public TFieldMap {
 public:
  // The main town's picture, drawn with cells twice as large.
  static constexpr const char* LargePicture = "twn00mini.ptx/twn00_00";

  explicit TTownFieldMap(const TFieldMapInfo& info);
  void RecordVisit() override;
  void Draw(int32_t dx, int32_t dy, float scale, bool reveal) override;

  bool IsLarge() const { return large; }
  uint32_t GetCellsWide() const { return cellsWide; }
  uint32_t GetCellsHigh() const { return cellsHigh; }

 private:
  bool large;
  uint32_t cellsWide = 0;
  uint32_t cellsHigh = 0;
  vornSDK::DX8::CSprite picture;
};
