// The minimap as the interface draws it each frame: the map's marker
// (Map/TMapMarker.h) implements it, and the loop hands the current one in.
#pragma once

#include <d3dx8math.h>

#include <cstdint>

#include "dx/dx8_3d/vornSprite8.h"

class TMinimap {
 public:
  virtual ~TMinimap() = default;
  // Marks the cells around the hero as seen.
  virtual void Update() = 0;
  // The fixed (north-up) and the rotating minimap around the window centre.
  virtual void DrawFixed(int32_t centreX, int32_t centreY, int32_t width, int32_t height, float scale,
                         uint8_t opacity, bool showUnvisited) = 0;
  virtual void DrawRotating(int32_t centreX, int32_t centreY, int32_t width, int32_t height, float scale,
                            uint8_t opacity, bool showUnvisited) = 0;
  // A point placed by an event, drawn with its own copy of the sprite.
  virtual void AddPoint(const D3DXVECTOR3& position, const vornSDK::DX8::CSprite& sprite) = 0;
};
