// A square texture revealed as a pie slice from 0 degrees up to an end angle,
// drawn at once as a triangle fan over what the sprite queue held before it.
// Unmirrored gauges start at 3 o'clock and grow anticlockwise on screen;
// mirrored ones start at 9 o'clock and grow clockwise, the texture mirrored.
#pragma once

#include <array>
#include <cstdint>

#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornTexture8.h"

struct TPieGauge {
  static constexpr int MaxVertices = 12;

  TPieGauge();

  void SetSize(float newWidth, float newHeight, bool isMirrored);
  void SetAngle(float degrees) { endAngle = degrees; }
  // The point where a ray from the centre at `degrees` meets the border: its
  // x, y, u and v.
  void EdgePoint(float degrees, vornSDK::DX8::SpriteVertex& vertex) const;
  // Fills the fan for the end angle; answers its vertex count (0 for an end
  // angle of 0, else centre, edge points and the end point).
  int BuildFan();
  // Flushes the queued sprites, then draws the fan at (x, y) of the virtual
  // screen with the additive sprite mode and the texture on stage 0.
  void Draw(float x, float y, const vornSDK::DX8::CTexture8& texture);

  std::array<vornSDK::DX8::SpriteVertex, MaxVertices> vertices;
  float width = 32.0f;
  float height = 32.0f;
  float endAngle = 0.0f;
  bool mirrored = false;
};
