/*
 * Uncovers map cells around the hero and draws the part of the map near him. Update writes into
 * the array `cells` points at; the dungeon background, and the marker test while in a dungeon,
 * read that same array. Both public draws end in the private Draw, which fills one TFrame and
 * hands it to the background, the placed points and the field markers, with the hero cursor coming
 * last. The two derived kinds supply the mapping from world to cells and the background. Positions
 * in a draw are offsets from the hero's pixel, which stands at the window's centre.
 */
#include "Map/TMapMarker.h"

#include <algorithm>
#include <cmath>

#include "Camera/CurrentCamera.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Field/TFieldManager.h"
#include "Global/EventObjectVisibility.h"
#include "Global/EventServices.h"
#include "Global/GameState.h"
#include "Map/MapReadings.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// A marker picture; a pack that is missing leaves the marker without one.
CSprite MarkerSprite(const char* name) {
  // The mode and the 0 are the same on both paths, so a sprite without a picture is otherwise set
  // up like a loaded one.
  try {
    return CSprite(name, SpriteModeAlpha, 0);
  } catch (...) {
    // The failure is logged and goes no further, so one absent picture does not stop the
    // construction of the whole minimap.
    Common::ReportCurrentException(Common::WriteLogLine, __FILE__, __LINE__);
    return CSprite(SpriteModeAlpha, 0);
  }
}

// The signed angle of a horizontal direction: acos(z), negative toward -x.
float SignedAngle(float x, float z) {
  // Rounding can leave z slightly outside -1..1, where acos has no result, hence the clamp. The
  // direction (x -1, z 0) gives -90 degrees, (x 1, z 0) gives +90 and (x 0, z 1) gives 0.
  const float angle = std::acos(std::clamp(z, -1.0f, 1.0f));
  return x < 0 ? -angle : angle;
}

// Turns an offset by the same rule as D3DXMatrixRotationZ, so a square's place and its picture
// turn together. With y running down the screen a positive angle is clockwise: (1, 0) turned by 90
// degrees becomes (0, 1), from right to below.
void Turn(float angle, float u, float v, float& outU, float& outV) {
  const float c = std::cos(angle), s = std::sin(angle);
  outU = u * c - v * s;
  outV = u * s + v * c;
}

float TextureWidth(const CSprite& sprite) { return static_cast<float>(sprite.texture.GetWidth()); }
float TextureHeight(const CSprite& sprite) { return static_cast<float>(sprite.texture.GetHeight()); }

bool InDungeon() { return FieldKind == DungeonFieldKind; }

}  // namespace

// The marker starts on its own array, one zero per cell. `cells` holds the address of a member, so
// the object has to stay where it was built while that array is in use.
TMapMarker::TMapMarker(uint32_t width, uint32_t height)
    : width(width),
      height(height),
      ownCells(static_cast<size_t>(width) * height, 0),
      cells(&ownCells),
      heroSprite(MarkerSprite("image00.ptx/point02")),
      enemySprite(MarkerSprite("image00.ptx/point03")),
      allySprite(MarkerSprite("image00.ptx/point05")),
      boxSprite(MarkerSprite("image00.ptx/point06")),
      figureSprite(MarkerSprite("image00.ptx/point04")),
      itemSprite(MarkerSprite("image00.ptx/point07")) {}

// Only the pointer is kept: the array has to outlive its use here, and cells already uncovered in
// the earlier array are not carried over. Its size is not compared with the map's, which is why
// readers and writers test each index against size().
void TMapMarker::SetVisitedCells(TVisitedCells* visited) {
  if (visited != nullptr) cells = visited;
}

// Each call adds an entry with its own copy of the sprite, so the same position given twice is
// drawn twice.
void TMapMarker::AddPoint(const D3DXVECTOR3& position, const CSprite& sprite) { points.push_back({position, sprite}); }

bool TMapMarker::Seen(int32_t column, int32_t row) const {
  // A cell outside the map counts as unseen.
  if (column < 0 || row < 0 || column >= static_cast<int32_t>(width) || row >= static_cast<int32_t>(height)) {
    return false;
  }
  // Cells lie row by row: in a map 10 wide, column 3 of row 2 is index 23. The size test covers an
  // array handed in that is shorter than the map.
  const size_t index = static_cast<size_t>(row) * width + column;
  return index < cells->size() && (*cells)[index] != 0;
}

void TMapMarker::Update() {
  // Counted before the hero is looked up, so a call that finds no hero still counts.
  ++updateCount;
  D3DXVECTOR3 at, facing;
  if (!ReadHeroPlace(at, facing)) return;
  int32_t x = 0, y = 0;
  MapPoint(at.x, at.z, x, y);
  // The square spans 31 pixels from edge to edge, less than a cell, so its corners reach every
  // cell it touches. A hero at (40, 40) has corners at 25 and 55, which uncovers columns 0 and 1
  // in rows 0 and 1.
  const int32_t corners[5][2] = {{x, y}, {x + 15, y + 15}, {x + 15, y - 15}, {x - 15, y + 15}, {x - 15, y - 15}};
  for (const auto& corner : corners) {
    const int32_t column = corner[0] / CellPixels, row = corner[1] / CellPixels;
    if (column < 0 || row < 0 || column >= static_cast<int32_t>(width) || row >= static_cast<int32_t>(height)) continue;
    const size_t index = static_cast<size_t>(row) * width + column;
    // Cells are only ever set here, so a cell once seen stays seen.
    if (index < cells->size()) (*cells)[index] = 1;
  }
}

void TMapMarker::DrawFixed(int32_t centreX, int32_t centreY, int32_t w, int32_t h, float scale, uint8_t opacity,
                           bool showUnvisited) {
  Draw(false, centreX, centreY, w, h, scale, opacity, showUnvisited);
}

void TMapMarker::DrawRotating(int32_t centreX, int32_t centreY, int32_t w, int32_t h, float scale, uint8_t opacity,
                              bool showUnvisited) {
  Draw(true, centreX, centreY, w, h, scale, opacity, showUnvisited);
}

// The root keeps the middle bright and drops steeply near the rim: with a radius of 100, a
// distance of 75 still gives 0.5, and 100 or more gives 0. The radius has to be above 0.
float TMapMarker::Fade(float distance, float radius) {
  const float t = std::clamp(1.0f - distance / radius, 0.0f, 1.0f);
  return std::sqrt(t);
}

// Takes the centre of the square, not its corner. A 32-pixel square centred 10 pixels left of the
// window still reaches 6 pixels into it and counts.
bool TMapMarker::Touches(const TFrame& frame, float centreX, float centreY) {
  const float half = frame.cellSize * 0.5f;
  return centreX + half >= frame.left && centreX - half <= frame.right && centreY + half >= frame.top &&
         centreY - half <= frame.bottom;
}

void TMapMarker::Draw(bool rotating, int32_t centreX, int32_t centreY, int32_t w, int32_t h, float scale,
                      uint8_t opacity, bool showUnvisited) {
  ++drawCount;
  // The request is recorded before the hero is looked up, so the last draw and the draw count also
  // cover calls that draw nothing.
  lastDraw = {rotating, centreX, centreY, w, h, scale, opacity, showUnvisited};
  D3DXVECTOR3 at, facing;
  if (!ReadHeroPlace(at, facing)) return;
  // Cleared to zero, so the map angle stays 0 for a fixed draw and for a rotating one without a
  // current camera.
  TFrame frame{};
  frame.rotating = rotating;
  frame.centreX = static_cast<float>(centreX);
  frame.centreY = static_cast<float>(centreY);
  // The halves are whole numbers: a width of 101 reaches 50 pixels to each side.
  frame.left = static_cast<float>(centreX - w / 2);
  frame.right = static_cast<float>(centreX + w / 2);
  frame.top = static_cast<float>(centreY - h / 2);
  frame.bottom = static_cast<float>(centreY + h / 2);
  frame.cellSize = CellSize(scale);
  frame.pixelScale = PixelsPerUnit * scale;
  // Half the average side: a window of 200 by 200 fades out at 100 pixels, which is its edge.
  frame.radius = static_cast<float>(w + h) * 0.25f;
  // The hero's pixel is cut to a whole number just as each marker's is, so their difference is
  // whole too. World z runs up the screen, hence the minus: at scale 1, x 10 and z -5 give (80,
  // 40).
  frame.heroX = static_cast<int32_t>(frame.pixelScale * at.x);
  frame.heroY = static_cast<int32_t>(-frame.pixelScale * at.z);
  frame.opacity = opacity;
  frame.showAll = showUnvisited;
  if (rotating && GetCurrentCamera()) {
    D3DXVECTOR3 view;
    GetCameraDirection(&view);
    // The opposite of the camera's angle brings the viewing direction to the top. Looking toward
    // +x gives -90 degrees, and an offset of (1, 0) then turns to (0, -1), straight up.
    frame.mapAngle = -SignedAngle(view.x, view.z);
  }

  DrawBackground(frame);
  for (TPoint& point : points) DrawMarker(frame, point.sprite, point.position, true);
  DrawFieldMarkers(frame);

  // In a rotating draw the two angles cancel when the hero faces where the camera looks, and the
  // cursor points up. In a fixed draw the facing alone counts.
  const float cursorAngle = SignedAngle(facing.x, facing.z) + frame.mapAngle;
  D3DXMATRIX turn;
  D3DXMatrixRotationZ(&turn, cursorAngle);
  // The cursor gets full alpha whatever opacity was asked for.
  CSprite::SetAlpha(heroSprite, 255);
  heroSprite.DrawRotated(frame.centreX, frame.centreY, 16, 16, 0, 0, TextureWidth(heroSprite),
                         TextureHeight(heroSprite), &turn, true);
}

void TMapMarker::DrawFieldMarkers(const TFrame& frame) {
  if (!InDungeon()) return;
  TFieldManager* fields = GetFieldManager();
  // Without an object manager only items and boxes are left out; allies and enemies are still
  // drawn.
  if (fields->HasObjectManager()) {
    TFieldObjectManager* objects = fields->GetObjectManager();
    for (const auto& item : objects->GetDroppedItems()) {
      DrawMarker(frame, itemSprite, item->GetItemNode()->GetPosition(), true);
    }
    for (const auto& box : objects->GetTreasureBoxes()) {
      DrawMarker(frame, boxSprite, box->GetRootFrame()->GetPosition(), true);
    }
  }
  for (const auto& [id, ally] : *fields->GetAllies()) {
    DrawMarker(frame, allySprite, ReadCharacterPosition(ally), true);
  }
  if (TFieldManager::CharacterMap* enemies = fields->GetEnemies()) {
    for (const auto& [id, enemy] : *enemies) {
      // An enemy must pass this test by id as well as the cell and distance tests in DrawMarker.
      if (IsEnemyShownOnMap(id)) DrawMarker(frame, enemySprite, ReadCharacterPosition(enemy), true);
    }
  }
}

void TMapMarker::DrawMarker(const TFrame& frame, CSprite& sprite, const D3DXVECTOR3& at, bool cellTest) {
  const int32_t pixelX = static_cast<int32_t>(frame.pixelScale * at.x);
  const int32_t pixelY = static_cast<int32_t>(-frame.pixelScale * at.z);
  // Unseen cells hide markers only in a dungeon, and not while the hero sees markers everywhere.
  // The cell comes from scaled pixels and the scaled cell size, so the scale cancels out.
  if (cellTest && InDungeon() && !SeesMarkersEverywhere()) {
    int32_t column = 0, row = 0;
    MarkerCell(pixelX, pixelY, frame.cellSize, column, row);
    if (!Seen(column, row)) return;
  }
  const float dx = static_cast<float>(pixelX - frame.heroX), dy = static_cast<float>(pixelY - frame.heroY);
  const float distance = std::sqrt(dx * dx + dy * dy);
  if (distance > frame.radius) return;
  // Markers fade by distance alone; the frame's opacity does not enter.
  CSprite::SetAlpha(sprite, static_cast<uint32_t>(255.0f * Fade(distance, frame.radius)));
  if (!frame.rotating) {
    // This call takes the top-left corner, so half of a 16-pixel picture comes off each axis;
    // DrawRotated below takes the centre.
    sprite.Draw(frame.centreX + dx - 8, frame.centreY + dy - 8, TextureWidth(sprite), TextureHeight(sprite), nullptr,
                true);
    return;
  }
  float tx = 0, ty = 0;
  Turn(frame.mapAngle, dx, dy, tx, ty);
  D3DXMATRIX turn;
  D3DXMatrixRotationZ(&turn, frame.mapAngle);
  sprite.DrawRotated(frame.centreX + tx, frame.centreY + ty, 16, 16, 0, 0, TextureWidth(sprite),
                     TextureHeight(sprite), &turn, true);
}

void TMapMarker::DrawSquare(const TFrame& frame, CSprite& sprite, float offsetX, float offsetY, float sourceX,
                            float sourceY, bool clip, uint32_t alpha) const {
  // White leaves the texture's colours alone and the top byte carries the alpha, which must not
  // exceed 255. The town draws all its cells with one sprite, so this has to be set again for each
  // square.
  CSprite::SetColor(sprite, (alpha << 24) | 0x00FFFFFF);
  const float size = frame.cellSize;
  // A turned square is not cut at the window, whatever `clip` says; the fade limits the picture
  // instead.
  if (frame.rotating) {
    float tx = 0, ty = 0;
    Turn(frame.mapAngle, offsetX, offsetY, tx, ty);
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, frame.mapAngle);
    sprite.DrawRotated(frame.centreX + tx, frame.centreY + ty, size, size, sourceX, sourceY, 32, 32, &turn, true);
    return;
  }
  float x0 = frame.centreX + offsetX - size * 0.5f, y0 = frame.centreY + offsetY - size * 0.5f;
  float x1 = x0 + size, y1 = y0 + size;
  float sx = sourceX, sy = sourceY, sw = 32, sh = 32;
  if (clip) {
    // A cut of k pixels takes 32k / cs texels off the source, on either axis.
    const float texels = 32.0f / size;
    // With 16-pixel cells a pixel is 2 texels: a square starting at 94 in a window from 100 loses
    // 6 pixels, so the source moves on by 12 and the span drops to 20. A cut at the high end only
    // shortens the span. The square must touch the window, or the span would turn negative.
    const auto cut = [texels](float& lo, float& hi, float low, float high, float& source, float& span) {
      if (lo < low) {
        source += (low - lo) * texels;
        span -= (low - lo) * texels;
        lo = low;
      }
      if (hi > high) {
        span -= (hi - high) * texels;
        hi = high;
      }
    };
    cut(x0, x1, frame.left, frame.right, sx, sw);
    cut(y0, y1, frame.top, frame.bottom, sy, sh);
  }
  sprite.DrawRect(x0, y0, x1 - x0, y1 - y0, sx, sy, sw, sh, nullptr, false, false, true);
}

// ---- the dungeon kind ----------------------------------------------------------------------

TDungeonMapMarker::TDungeonMapMarker(uint32_t columns, uint32_t rows) : TMapMarker(columns, rows) {
  // This only reserves room; the list stays empty until chips are added, so the draw checks its
  // size.
  chips.reserve(static_cast<size_t>(columns) * rows);
}

// Dungeon cells are centred on multiples of 4 world units, and the 16 added is half a cell. So x 0
// gives 16, in column 0, while x 2 gives 32, the first pixel of column 1.
void TDungeonMapMarker::MapPoint(float x, float z, int32_t& mapX, int32_t& mapY) const {
  mapX = static_cast<int32_t>(8.0f * x) + 16;
  mapY = 16 - static_cast<int32_t>(8.0f * z);
}

void TDungeonMapMarker::MarkerCell(int32_t pixelX, int32_t pixelY, float cellSize, int32_t& column,
                                   int32_t& row) const {
  // Repeats MapPoint's half-cell shift at the draw's scale. At scale 0.5, x 10 is pixel 40 and (40
  // + 8) / 16 is column 3, just as 96 / 32 is in Update.
  column = static_cast<int32_t>((static_cast<float>(pixelX) + cellSize * 0.5f) / cellSize);
  row = static_cast<int32_t>((static_cast<float>(pixelY) + cellSize * 0.5f) / cellSize);
}

void TDungeonMapMarker::DrawBackground(const TFrame& frame) {
  const bool everyCell = frame.showAll || !InDungeon();
  for (uint32_t c = 0; c < width; ++c) {
    // No half cell is added, since a multiple of the cell size is already a dungeon cell's centre.
    const float offsetX = static_cast<float>(c) * frame.cellSize - static_cast<float>(frame.heroX);
    // Whole columns beyond the window's reach are passed over at once.
    if (!frame.rotating && (frame.centreX + offsetX + frame.cellSize * 0.5f < frame.left ||
                            frame.centreX + offsetX - frame.cellSize * 0.5f > frame.right)) {
      continue;
    }
    for (uint32_t r = 0; r < height; ++r) {
      const size_t index = static_cast<size_t>(r) * width + c;
      if (index >= chips.size()) continue;  // a chip that never came draws as empty
      CSprite& chip = chips[index];
      if (chip.texture.GetTexture() == nullptr || chip.modeValue == SpriteModeHidden) continue;
      if (!everyCell && (index >= cells->size() || (*cells)[index] == 0)) continue;
      const float offsetY = static_cast<float>(r) * frame.cellSize - static_cast<float>(frame.heroY);
      if (!Touches(frame, frame.centreX + offsetX, frame.centreY + offsetY)) continue;
      const float distance = std::sqrt(offsetX * offsetX + offsetY * offsetY);
      const auto alpha = static_cast<uint32_t>(static_cast<float>(frame.opacity) * Fade(distance, frame.radius));
      DrawSquare(frame, chip, offsetX, offsetY, 0, 0, true, alpha);
    }
  }
}

// ---- the town kind -------------------------------------------------------------------------

TTownMapMarker::TTownMapMarker(uint32_t columns, uint32_t rows, const std::string& name)
    : TMapMarker(columns, rows),
      textureName(name),
      townImage(name.empty() ? CSprite(SpriteModeAlpha, 0) : MarkerSprite(name.c_str())),
      mainTown(name == MainTownPicture) {
  // The picture's whole cells replace the size passed in: 256 by 128 pixels make 8 by 4 cells, and
  // a leftover strip is dropped. The own array must be sized again to match; `cells` still points
  // at it.
  if (townImage.texture.GetTexture() != nullptr) {
    width = townImage.texture.GetWidth() / CellPixels;
    height = townImage.texture.GetHeight() / CellPixels;
    ownCells.assign(static_cast<size_t>(width) * height, 0);
  }
}

void TTownMapMarker::MapPoint(float x, float z, int32_t& mapX, int32_t& mapY) const {
  // Town cells start at the world's origin, with no half-cell shift: x 5 and z -3 give (40, 24),
  // which is column 1, row 0.
  mapX = static_cast<int32_t>(8.0f * x);
  mapY = static_cast<int32_t>(-8.0f * z);
}

void TTownMapMarker::MarkerCell(int32_t pixelX, int32_t pixelY, float cellSize, int32_t& column,
                                int32_t& row) const {
  column = static_cast<int32_t>(static_cast<float>(pixelX) / cellSize);
  row = static_cast<int32_t>(static_cast<float>(pixelY) / cellSize);
}

void TTownMapMarker::DrawBackground(const TFrame& frame) {
  if (townImage.texture.GetTexture() == nullptr) return;
  const bool everyCell = frame.showAll || !InDungeon();
  const float half = frame.cellSize * 0.5f;
  for (uint32_t c = 0; c < width; ++c) {
    for (uint32_t r = 0; r < height; ++r) {
      const size_t index = static_cast<size_t>(r) * width + c;
      if (!everyCell && (index >= cells->size() || (*cells)[index] == 0)) continue;
      // The cell's top-left corner lies at the offset; its centre half a cell on.
      const float offsetX = static_cast<float>(c) * frame.cellSize - static_cast<float>(frame.heroX) + half;
      const float offsetY = static_cast<float>(r) * frame.cellSize - static_cast<float>(frame.heroY) + half;
      if (!Touches(frame, frame.centreX + offsetX, frame.centreY + offsetY)) continue;
      const float distance = std::sqrt(offsetX * offsetX + offsetY * offsetY);
      uint32_t alpha = static_cast<uint32_t>(static_cast<float>(frame.opacity) * Fade(distance, frame.radius));
      // The cap keeps the value within the colour's top byte: 100 becomes 200, but 150 becomes
      // 255, where 300 would wrap to 44.
      if (mainTown) alpha = std::min<uint32_t>(alpha * 2, 255);
      // The source steps by 32 texels whatever the drawn cell size, so the main town's larger
      // cells stretch the same piece of picture. Squares at the window's edge are drawn whole.
      DrawSquare(frame, townImage, offsetX, offsetY, static_cast<float>(32 * c), static_cast<float>(32 * r), false,
                 alpha);
    }
  }
}

void TTownMapMarker::DrawFieldMarkers(const TFrame& frame) {
  if (InDungeon()) {
    TMapMarker::DrawFieldMarkers(frame);
    return;
  }
  const TCharacter* hero = GetEventHero();
  for (const auto& [number, figure] : GetEventCharacterObjects()) {
    // The hero is left out because Draw gives him the cursor.
    if (figure == nullptr || figure == hero || !IsEventObjectVisible(number)) continue;
    // Figures skip the cell test, so only their distance from the hero can hide them.
    DrawMarker(frame, figureSprite, ReadFigurePosition(*figure), false);
  }
}
