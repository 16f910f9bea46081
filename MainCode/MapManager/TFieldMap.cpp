/*
 * Works out a map's cells, remembers which the hero has been through and paints them. The
 * constructors size visitedCells to the grid, RecordVisit sets bytes in it from the hero's ground
 * position, Draw reads them to choose and tint cells, and Save and Load carry them through the
 * save stream. The current field's map number decides which map marks cells; its page decides
 * whether the picture is shifted to put the hero at 320, 240.
 */
#include "MapManager/TFieldMap.h"

#include <algorithm>
#include <cmath>

#include "Common/TCheckedReader.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Field/TFieldManager.h"
#include "Global/SaveStream.h"
#include "Map/MapReadings.h"
#include "Map/TIMap.h"
#include "MapManager/TMapWindow.h"

using namespace vornSDK;
using namespace vornSDK::Common;
using namespace vornSDK::DX8;

namespace {

constexpr uint32_t DrawModeWhite = SpriteModeAlpha;  // 48
constexpr uint32_t DrawModeMark = SpriteModeAdd;     // 80
constexpr D3DCOLOR White = 0xFFFFFFFF;
constexpr D3DCOLOR Blue = 0xFF0000FF;

// The hero's ground position in world space; false without a hero.
bool HeroGround(float& hx, float& hz) {
  D3DXVECTOR3 at, facing;
  if (!ReadHeroPlace(at, facing)) return false;
  hx = at.x;
  hz = at.z;
  return true;
}

// Cells outside the grid are dropped. The column needs its own test: with width 10, column 10 of
// row 0 would land on index 10, the first cell of row 1.
void Mark(TVisitedCells& cells, int32_t column, int32_t row, int32_t width, int32_t height) {
  if (column >= 0 && column < width && row >= 0 && row < height) cells[row * width + column] = 1;
}

// Mode and colour are set on each call because both passes share one sprite; the blue of a marking
// pass would otherwise carry over into the next plain one.
void Queue(CSprite& sprite, uint32_t mode, D3DCOLOR colour, float x, float y, float size, float sourceX,
           float sourceY) {
  sprite.modeValue = mode;
  CSprite::SetColor(sprite, colour);
  sprite.DrawRect(x, y, size, size, sourceX, sourceY, 32, 32, nullptr, false, false, true);
}

}  // namespace

// ---- the base ---------------------------------------------------------------------------

TFieldMap::TFieldMap(const TFieldMapInfo& info) {
  TFieldManager::FieldRecordMap& records = *GetFieldManager()->GetFieldRecords();
  const auto found = records.find(info.mapFileName);
  if (found == records.end()) {
    VORN_THROW(CException, "TFieldMap: Field.tbl has no row of \"" + info.mapFileName + "\"");
  }
  record = &found->second;
}

void TFieldMap::Save(IByteStream& stream) {
  // The name goes first: TMapWindow::Load needs it to find the map that reads the rest.
  if (!stream.WriteString8(record->mapFile.c_str(), 255)) {
    VORN_THROW(CException, "TFieldMap::Save: the map name \"" + record->mapFile + "\" is 255 bytes or longer");
  }
  WRITE_SAVE_VALUE(uint32_t, stream, visitedCells.size());
  if (!visitedCells.empty()) {
    WriteSaveBytes(stream, visitedCells.data(), static_cast<uint32_t>(visitedCells.size()), __FILE__, __LINE__);
  }
}

bool TFieldMap::Load(IByteStream& stream) {
  TCheckedReader in(stream, "save file map window block");
  const uint32_t count = in.Count("visited cell count", 1);
  // The cells are read in full before the sizes are compared, so the stream stands at the next
  // map's name even when the old cells are kept.
  TVisitedCells read(count);
  if (count != 0) in.Bytes(read.data(), count, "visited cells");
  if (count != visitedCells.size()) return false;
  uint8_t any = 0;
  for (uint8_t cell : read) any |= cell;
  visitedCells = std::move(read);
  return any != 0;
}

bool TFieldMap::SamePage(const TFieldRecord* a, const TFieldRecord* b) {
  return a != nullptr && a->GetMapArea() == b->GetMapArea() && a->GetMapPage() == b->GetMapPage();
}

void TFieldMap::DrawHeroCursor(int32_t dx, int32_t dy) const {
  const TFieldRecord* cur = GetFieldManager()->GetCurrentField();
  D3DXVECTOR3 at, facing;
  // SamePage comes before the map numbers because it turns away a null current field.
  if (!ReadHeroPlace(at, facing) || !SamePage(cur, record) || cur->GetMapNumber() != record->GetMapNumber()) return;
  // The clamp keeps acos from giving NaN when rounding takes z past 1. The sign of x picks the
  // side: facing (1, 0, 0) gives 90 degrees, (-1, 0, 0) gives -90.
  float angle = std::acos(std::clamp(facing.z, -1.0f, 1.0f)) * 57.2957763671875f;
  if (facing.x < 0) angle = -angle;
  D3DXMATRIX turn;
  D3DXMatrixRotationZ(&turn, angle * 0.01745329238474369f);
  CSprite& cursor = GetMapWindow()->GetSprite("HeroCursor");
  cursor.DrawRotated(static_cast<float>(320 + dx), static_cast<float>(240 + dy), 16, 16, 0, 0,
                     static_cast<float>(cursor.texture.GetWidth()), static_cast<float>(cursor.texture.GetHeight()),
                     &turn, true);
}

// ---- the dungeon kind ----------------------------------------------------------------------

TDungeonFieldMap::TDungeonFieldMap(const TFieldMapInfo& info)
    : TFieldMap(info), width(info.width), height(info.height) {
  if (info.cells.empty()) VORN_THROW(CNullPointerException, "null");
  visitedCells.assign(static_cast<size_t>(width) * height, 0);
  chips.reserve(visitedCells.size());
  for (uint32_t r = 0; r < height; ++r) {
    for (uint32_t c = 0; c < width; ++c) {
      const uint16_t v = info.cells[static_cast<size_t>(r) * width + c];
      const char* chip = TIMap::ChipKindName(static_cast<uint8_t>(v & 0xFF));
      try {
        // Cells without a known chip get a hidden sprite, because chips must hold one entry per
        // cell at the same index as visitedCells.
        if ((v & 0xFF) == 0 || (v & 0xFF) >= TIMap::ChipKindCount) {
          CSprite empty(SpriteModeAlpha, 0);
          empty.modeValue = SpriteModeHidden;
          chips.push_back(empty);
          continue;
        }
        // For v = 0x0203 the low byte 3 picks the chip name and the high byte gives the suffix
        // _02.
        chips.emplace_back(MakeString("%smini.ptx/%s_%s_%02d", info.chipPrefix.c_str(), info.chipPrefix.c_str(), chip,
                                      static_cast<int>(v >> 8)),
                           SpriteModeAlpha, 0);
      } catch (...) {
        ReportCurrentException(WriteLogLine, __FILE__, __LINE__);
        // The cell keeps a sprite that is never drawn, so the grid stays whole.
        CSprite failed(SpriteModeAlpha, 0);
        failed.modeValue = SpriteModeHidden;
        chips.push_back(failed);
      }
    }
  }
}

void TDungeonFieldMap::RecordVisit() {
  const TFieldRecord* cur = GetFieldManager()->GetCurrentField();
  float hx = 0, hz = 0;
  if (cur == nullptr || cur->GetMapNumber() != record->GetMapNumber() || !HeroGround(hx, hz)) return;
  // With 8 units per world unit and 32 per cell, a cell is 4 world units wide, and the 16 centres
  // cell 0 on the origin. For hx = 10, x = 96 and c0 = 3; x + 15 = 111 stays in column 3, x - 15 =
  // 81 falls in column 2.
  const float x = static_cast<float>(16 - static_cast<int32_t>(-8.0f * hx));
  const float z = static_cast<float>(16 - static_cast<int32_t>(8.0f * hz));
  const auto cell = [](float v) { return static_cast<int32_t>(v / 32.0f); };
  const int32_t c0 = cell(x), c1 = cell(x + 15), c2 = cell(x - 15);
  const int32_t r0 = cell(z), r1 = cell(z + 15), r2 = cell(z - 15);
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  // The corners lie less than a cell apart, so they meet every cell the box around the hero
  // touches, at most two by two.
  Mark(visitedCells, c0, r0, w, h);
  Mark(visitedCells, c1, r1, w, h);
  Mark(visitedCells, c1, r2, w, h);
  Mark(visitedCells, c2, r1, w, h);
  Mark(visitedCells, c2, r2, w, h);
}

void TDungeonFieldMap::Draw(int32_t dx, int32_t dy, float, bool reveal) {
  const TFieldRecord* cur = GetFieldManager()->GetCurrentField();
  float hx = 0, hz = 0;
  int32_t offX = 0, offY = 0;
  if (SamePage(cur, record) && HeroGround(hx, hz)) {
    // Two pixels per world unit plus half a cell. For hx = 10 and page column 5, b = 24 and offX =
    // 320 - 64 = 256. The shift comes from the current field, so all maps of the page move
    // together.
    const int32_t b = static_cast<int32_t>(2.0f * hx) + 4;
    const int32_t d = 4 - static_cast<int32_t>(2.0f * hz);
    offX = 320 - (cur->GetPageColumn() * 8 + b);
    offY = 240 - (cur->GetPageRow() * 8 + d);
  }
  for (uint32_t c = 0; c < width; ++c) {
    for (uint32_t r = 0; r < height; ++r) {
      const size_t index = static_cast<size_t>(r) * width + c;
      CSprite& chip = chips[index];
      if (chip.texture.GetTexture() == nullptr) continue;
      const bool visited = visitedCells[index] != 0;
      if (!visited && !reveal) continue;
      const float fx = static_cast<float>((record->GetPageColumn() + static_cast<int32_t>(c)) * 8 + dx + offX);
      const float fy = static_cast<float>((record->GetPageRow() + static_cast<int32_t>(r)) * 8 + dy + offY);
      Queue(chip, DrawModeWhite, White, fx, fy, 8, 0, 0);
      // Additive blue over the plain pass sets visited cells apart from those shown only by
      // reveal.
      if (visited) Queue(chip, DrawModeMark, Blue, fx, fy, 8, 0, 0);
    }
  }
  DrawHeroCursor(dx, dy);
}

// ---- the town kind ----------------------------------------------------------------------

TTownFieldMap::TTownFieldMap(const TFieldMapInfo& info)
    : TFieldMap(info), large(info.pictureName == LargePicture), picture(info.pictureName, SpriteModeAlpha, 0) {
  // One cell per 32 texels, rounded down: a picture of 256 by 128 gives 8 by 4 cells.
  cellsWide = picture.texture.GetWidth() >> 5;
  cellsHigh = picture.texture.GetHeight() >> 5;
  visitedCells.assign(static_cast<size_t>(cellsWide) * cellsHigh, 0);
}

void TTownFieldMap::RecordVisit() {
  const TFieldRecord* cur = GetFieldManager()->GetCurrentField();
  float hx = 0, hz = 0;
  if (cur == nullptr || cur->GetMapNumber() != record->GetMapNumber() || !HeroGround(hx, hz)) return;
  // Only the cell under the hero is marked, without corners. For hx = 10, 80 / 32 gives column 2.
  const int32_t column = static_cast<int32_t>(8.0f * hx) / 32;
  const int32_t row = static_cast<int32_t>(-8.0f * hz) / 32;
  Mark(visitedCells, column, row, static_cast<int32_t>(cellsWide), static_cast<int32_t>(cellsHigh));
}

void TTownFieldMap::Draw(int32_t dx, int32_t dy, float, bool reveal) {
  const TFieldRecord* cur = GetFieldManager()->GetCurrentField();
  const int32_t size = large ? 16 : 8;
  const float span = large ? 8.0f : 4.0f;
  float hx = 0, hz = 0;
  int32_t offX = 0, offY = 0;
  if (SamePage(cur, record) && HeroGround(hx, hz)) {
    // Both cell sizes come to two pixels per world unit: for hx = 10, 10 / 4 * 8 and 10 / 8 * 16
    // are both 20. With small cells and page column 3, offX = 320 - (24 + 20 + 4) = 272.
    const auto px = static_cast<int32_t>(hx / span * static_cast<float>(size));
    const auto py = static_cast<int32_t>(-(hz / span * static_cast<float>(size)));
    offX = 320 - (cur->GetPageColumn() * size + px + size / 2);
    offY = 240 - (cur->GetPageRow() * size + py + size / 2);
  }
  // Area 0 has no item in TMapWindow::MapItemOf to reveal it, so its maps show every cell, without
  // the blue mark.
  const bool everything = record->GetMapArea() == 0;
  for (uint32_t c = 0; c < cellsWide; ++c) {
    for (uint32_t r = 0; r < cellsHigh; ++r) {
      const bool visited = visitedCells[static_cast<size_t>(r) * cellsWide + c] != 0;
      if (!visited && !reveal && !everything) continue;
      const float fx = static_cast<float>((record->GetPageColumn() + static_cast<int32_t>(c)) * size + dx + offX);
      const float fy = static_cast<float>((record->GetPageRow() + static_cast<int32_t>(r)) * size + dy + offY);
      const float sx = static_cast<float>(32 * c), sy = static_cast<float>(32 * r);
      Queue(picture, DrawModeWhite, White, fx, fy, static_cast<float>(size), sx, sy);
      if (visited && !everything) Queue(picture, DrawModeMark, Blue, fx, fy, static_cast<float>(size), sx, sy);
    }
  }
  DrawHeroCursor(dx, dy);
}
