// The minimap markers: the base the interface draws through, the dungeon
// minimap (one cell sprite per chip, row by row) and the town minimap (one
// picture). For now they keep what the map gives them and count their updates
// and draws, keeping the last draw; marking visited cells and drawing come
// with the map window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dx/dx8_3d/vornSprite8.h"

class TFieldMap;

// One minimap draw as it was asked for.
struct TMinimapDraw {
  bool rotating = false;
  int32_t centreX = 0, centreY = 0, width = 0, height = 0;
  float scale = 0.0f;
  uint8_t opacity = 0;
  bool showUnvisited = false;
};

class TMapMarker {
 public:
  virtual ~TMapMarker() = default;
  // Marks the minimap cells near the hero as visited.
  virtual void Update();
  // The fixed (north-up) and the rotating minimap; a chip is 32 x scale pixels.
  virtual void DrawFixed(int32_t centreX, int32_t centreY, int32_t width, int32_t height, float scale,
                         uint8_t opacity, bool showUnvisited);
  virtual void DrawRotating(int32_t centreX, int32_t centreY, int32_t width, int32_t height, float scale,
                            uint8_t opacity, bool showUnvisited);
  // Keeps a map-window page when it is not null.
  virtual void SetFieldMap(TFieldMap* page);

  uint32_t GetUpdateCount() const { return updateCount; }
  uint32_t GetDrawCount() const { return drawCount; }
  const TMinimapDraw& GetLastDraw() const { return lastDraw; }

 protected:
  TFieldMap* fieldMap = nullptr;

 private:
  void Record(const TMinimapDraw& draw);

  uint32_t updateCount = 0;
  uint32_t drawCount = 0;
  TMinimapDraw lastDraw;
};

class TDungeonMapMarker : public TMapMarker {
 public:
  TDungeonMapMarker(uint32_t columns, uint32_t rows);

  // Appended row by row in the order given.
  void AddCellSprite(const vornSDK::DX8::CSprite& sprite);
  const std::vector<vornSDK::DX8::CSprite>& GetCellSprites() const { return cellSprites; }
  uint32_t GetColumns() const { return columns; }
  uint32_t GetRows() const { return rows; }

 private:
  uint32_t columns;
  uint32_t rows;
  std::vector<vornSDK::DX8::CSprite> cellSprites;
};

class TTownMapMarker : public TMapMarker {
 public:
  TTownMapMarker(uint32_t columns, uint32_t rows, const std::string& textureName);

  const std::string& GetTextureName() const { return textureName; }
  uint32_t GetColumns() const { return columns; }
  uint32_t GetRows() const { return rows; }

 private:
  uint32_t columns;
  uint32_t rows;
  std::string textureName;
};
