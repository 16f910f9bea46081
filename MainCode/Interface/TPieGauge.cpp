/*
 * Builds a pie slice of a square as a triangle fan and draws it straight to the device. BuildFan
 * collects the centre and the border points that EdgePoint computes, in gauge coordinates; Draw
 * then places a copy of them on the screen, so the stored fan never holds screen positions. An end
 * angle of 0 yields no vertices, and Draw returns before it flushes the sprite queue.
 */
#include "Interface/TPieGauge.h"

#include <cmath>

#include "dx/dx8_3d/vornD3D8.h"

using vornSDK::DX8::SpriteVertex;

namespace {

constexpr float CentreX = 16.0f;
constexpr float CentreY = 16.0f;

float TanDegrees(float degrees) { return std::tan(degrees * 3.14159265358979f / 180.0f); }

}  // namespace

TPieGauge::TPieGauge() {
  for (SpriteVertex& v : vertices) v = {0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f, 0.0f};
  vertices[0].x = CentreX;
  vertices[0].y = CentreY;
  vertices[0].u = 0.5f;
  vertices[0].v = 0.5f;
}

void TPieGauge::SetSize(float newWidth, float newHeight, bool isMirrored) {
  width = newWidth;
  height = newHeight;
  mirrored = isMirrored;
}

// Splitting the circle into eighths keeps the tangent's argument between 0 and 45 degrees, so the
// offset from the middle of a side never exceeds half the side. For 30 degrees, u is 1 and v is
// 0.5 - 0.5 * 0.577 = 0.211. Exactly 360 is not wrapped to 0, but the last branch gives the same
// point.
void TPieGauge::EdgePoint(float a, SpriteVertex& vertex) const {
  while (a < 0.0f) a += 360.0f;
  while (a > 360.0f) a -= 360.0f;
  float u, v;
  if (a <= 45.0f) {
    u = 1.0f, v = 0.5f - 0.5f * TanDegrees(a);
  } else if (a <= 90.0f) {
    u = 0.5f + 0.5f * TanDegrees(90.0f - a), v = 0.0f;
  } else if (a <= 135.0f) {
    u = 0.5f - 0.5f * TanDegrees(a - 90.0f), v = 0.0f;
  } else if (a <= 180.0f) {
    u = 0.0f, v = 0.5f - 0.5f * TanDegrees(180.0f - a);
  } else if (a <= 225.0f) {
    u = 0.0f, v = 0.5f + 0.5f * TanDegrees(a - 180.0f);
  } else if (a <= 270.0f) {
    u = 0.5f - 0.5f * TanDegrees(270.0f - a), v = 1.0f;
  } else if (a <= 315.0f) {
    u = 0.5f + 0.5f * TanDegrees(a - 270.0f), v = 1.0f;
  } else {
    u = 1.0f, v = 0.5f + 0.5f * TanDegrees(360.0f - a);
  }
  // Only x is flipped, not u, which is what mirrors the texture along with the shape.
  vertex.x = mirrored ? width - u * width : u * width;
  vertex.y = v * height;
  vertex.u = u;
  vertex.v = v;
}

int TPieGauge::BuildFan() {
  vertices[0].x = CentreX;
  vertices[0].y = CentreY;
  vertices[0].u = 0.5f;
  vertices[0].v = 0.5f;
  if (endAngle == 0.0f) return 0;
  int count = 1;
  EdgePoint(0.0f, vertices[count++]);
  // Steps of 45 degrees hit every corner, so the fan's outer edges follow the square's border. An
  // end angle of 100 gives the centre, 0, 45, 90 and 100: five vertices. The strict comparison
  // avoids doubling an end point at a multiple of 45, and the count limit keeps a slot for it.
  for (float a = 45.0f; a < endAngle && count < MaxVertices - 1; a += 45.0f) EdgePoint(a, vertices[count++]);
  EdgePoint(endAngle, vertices[count++]);
  return count;
}

void TPieGauge::Draw(float x, float y, const vornSDK::DX8::CTexture8& texture) {
  const int count = BuildFan();
  if (count == 0) return;
  // The fan lies over everything queued before it and under what follows.
  vornSDK::DX8::FlushSprites();
  const float scaleX = vornSDK::DX8::GetSpriteScaleX();
  const float scaleY = vornSDK::DX8::GetSpriteScaleY();
  std::array<SpriteVertex, MaxVertices> placed;
  for (int i = 0; i < count; ++i) {
    placed[i] = vertices[i];
    // Placed, scaled and shifted by half a pixel as the sprite layer does.
    placed[i].x = (vertices[i].x + x) * scaleX - 0.5f;
    placed[i].y = (vertices[i].y + y) * scaleY - 0.5f;
  }
  IDirect3DDevice8* device = vornSDK::DX8::CD3D8::GetInstance().device.operator->();
  vornSDK::DX8::ApplySpriteBlend(vornSDK::DX8::SpriteModeAdd);
  texture.SetStage(0);
  device->SetVertexShader(vornSDK::DX8::SpriteFVF);
  // A fan of n vertices has n - 2 triangles; a non-empty fan has at least 3 vertices.
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(count - 2), placed.data(), sizeof(SpriteVertex));
}
