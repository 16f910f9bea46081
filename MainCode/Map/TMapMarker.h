// The minimap of the current map: it marks the cells the hero has seen and
// draws, into a square of the HUD, the map around the hero with markers for
// the hero, enemies, monsters on the hero's side, treasure boxes, dropped
// items, event figures and points placed by events, fading out toward the
// edge, north up (fixed) or turned with the camera (rotating). The dungeon
// kind draws one chip per cell, the town kind one picture cut into cells.
// The base keeps the cells in use (its own, or the map window's handed in),
// the points, and the number and the last of its draws.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Interface/TMinimap.h"
#include "Map/TVisitedCells.h"
#include "dx/dx8_3d/vornSprite8.h"

// One minimap draw as it was asked for.
struct TMinimapDraw {
  bool rotating = false;
  int32_t centreX = 0, centreY = 0, width = 0, height = 0;
  float scale = 0.0f;
  uint8_t opacity = 0;
  bool showUnvisited = false;
};

class TMapMarker : public TMinimap {
 public:
  // Map pixels per world unit and per cell.
  static constexpr int32_t PixelsPerUnit = 8;
  static constexpr int32_t CellPixels = 32;

  // Marks the cells touched by a 30-pixel square around the hero.
  void Update() override;
  void DrawFixed(int32_t centreX, int32_t centreY, int32_t width, int32_t height, float scale, uint8_t opacity,
                 bool showUnvisited) override;
  void DrawRotating(int32_t centreX, int32_t centreY, int32_t width, int32_t height, float scale, uint8_t opacity,
                    bool showUnvisited) override;
  // Uses the array from now on (the map window's); null changes nothing.
  virtual void SetVisitedCells(TVisitedCells* cells);
  void AddPoint(const D3DXVECTOR3& position, const vornSDK::DX8::CSprite& sprite) override;

  TVisitedCells& GetVisitedCells() { return *cells; }
  uint32_t GetWidth() const { return width; }
  uint32_t GetHeight() const { return height; }
  uint32_t GetUpdateCount() const { return updateCount; }
  uint32_t GetDrawCount() const { return drawCount; }
  const TMinimapDraw& GetLastDraw() const { return lastDraw; }

 protected:
  // What one draw works with: the window, the scales and the hero's pixel.
  struct TFrame {
    bool rotating;
    float centreX, centreY, halfWidth, halfHeight;
    float left, top, right, bottom;
    float cellSize, pixelScale, radius;
    int32_t heroX, heroY;
    float mapAngle;
    int32_t opacity;
    bool showAll;
  };

  TMapMarker(uint32_t width, uint32_t height);
  // The map point of a world position while uncovering.
  virtual void MapPoint(float x, float z, int32_t& mapX, int32_t& mapY) const = 0;
  // The cell holding a marker's pixel (dungeon cells are centred on it).
  virtual void MarkerCell(int32_t pixelX, int32_t pixelY, float cellSize, int32_t& column, int32_t& row) const = 0;
  virtual void DrawBackground(const TFrame& frame) = 0;
  // The field objects of the map, the monsters and the event figures.
  virtual void DrawFieldMarkers(const TFrame& frame);
  // The cell size of a draw of the scale.
  virtual float CellSize(float scale) const { return CellPixels * scale; }

  // The fade at a distance: sqrt of 1 - d / R held within 0..1.
  static float Fade(float distance, float radius);
  bool Seen(int32_t column, int32_t row) const;
  // A marker at the world point, unless its cell is unseen (when tested) or
  // it lies beyond the fade.
  void DrawMarker(const TFrame& frame, vornSDK::DX8::CSprite& sprite, const D3DXVECTOR3& at, bool cellTest);
  // Queues a square of the background: clipped (fixed) or turned (rotating).
  void DrawSquare(const TFrame& frame, vornSDK::DX8::CSprite& sprite, float offsetX, float offsetY, float sourceX,
                  float sourceY, bool clip, uint32_t alpha) const;
  // The square at the offset touches the window (edges included).
  static bool Touches(const TFrame& frame, float centreX, float centreY);

  uint32_t width;
  uint32_t height;
  TVisitedCells ownCells;
  TVisitedCells* cells;
  struct TPoint {
    D3DXVECTOR3 position;
    vornSDK::DX8::CSprite sprite;
  };
  std::vector<TPoint> points;
  // Hero cursor, enemy, ally, treasure box, event figure, dropped item.
  vornSDK::DX8::CSprite heroSprite, enemySprite, allySprite, boxSprite, figureSprite, itemSprite;

 private:
  void Draw(bool rotating, int32_t centreX, int32_t centreY, int32_t width, int32_t height, float scale,
            uint8_t opacity, bool showUnvisited);

  uint32_t updateCount = 0;
  uint32_t drawCount = 0;
  TMinimapDraw lastDraw;
};

class TDungeonMapMarker : public TMapMarker {
 public:
  TDungeonMapMarker(uint32_t columns, uint32_t rows);

  // Appended row by row in the order given; a missing chip draws as empty.
  void AddChip(const vornSDK::DX8::CSprite& sprite) { chips.push_back(sprite); }
  void AddCellSprite(const vornSDK::DX8::CSprite& sprite) { AddChip(sprite); }
  const std::vector<vornSDK::DX8::CSprite>& GetCellSprites() const { return chips; }
  uint32_t GetColumns() const { return width; }
  uint32_t GetRows() const { return height; }

 protected:
  void MapPoint(float x, float z, int32_t& mapX, int32_t& mapY) const override;
  void MarkerCell(int32_t pixelX, int32_t pixelY, float cellSize, int32_t& column, int32_t& row) const override;
  void DrawBackground(const TFrame& frame) override;

 private:
  std::vector<vornSDK::DX8::CSprite> chips;
};

class TTownMapMarker : public TMapMarker {
 public:
  // The main town's picture, drawn with cells twice as large.
  static constexpr const char* MainTownPicture = "twn00mini.ptx/twn00_00";

  // The size is that of the picture in whole cells; its own cells start unseen.
  TTownMapMarker(uint32_t columns, uint32_t rows, const std::string& textureName);

  const std::string& GetTextureName() const { return textureName; }
  uint32_t GetColumns() const { return width; }
  uint32_t GetRows() const { return height; }
  bool IsMainTown() const { return mainTown; }

 protected:
  void MapPoint(float x, float z, int32_t& mapX, int32_t& mapY) const override;
  void MarkerCell(int32_t pixelX, int32_t pixelY, float cellSize, int32_t& column, int32_t& row) const override;
  void DrawBackground(const TFrame& frame) override;
  void DrawFieldMarkers(const TFrame& frame) override;
  float CellSize(float scale) const override { return (mainTown ? 64.0f : 32.0f) * scale; }

 private:
  std::string textureName;
  vornSDK::DX8::CSprite townImage;
  bool mainTown;
};
