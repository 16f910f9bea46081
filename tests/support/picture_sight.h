// Where a point of the world falls in the game's 640 x 480 picture, seen
// through a camera's view and projection: its place in pixels, its depth
// from the eye, and whether it lies beyond the far plane.
#pragma once

#include <d3dx8.h>

namespace vorn_test {

inline constexpr float PictureWidth = 640, PictureHeight = 480;

struct PictureSight {
  float x = 0, y = 0, depth = 0;
  bool beyondFar = false;
  bool InFront() const { return depth > 0; }
  bool InThePicture() const { return InFront() && x >= 0 && x <= PictureWidth && y >= 0 && y <= PictureHeight; }
};

inline PictureSight SightOf(const D3DXMATRIX& viewProjection, const D3DXVECTOR3& world) {
  D3DXVECTOR4 p;
  D3DXVec3Transform(&p, &world, &viewProjection);
  PictureSight sight;
  sight.depth = p.w;
  if (p.w <= 0) return sight;
  sight.x = (p.x / p.w + 1) * PictureWidth / 2;
  sight.y = (1 - p.y / p.w) * PictureHeight / 2;
  sight.beyondFar = p.z > p.w;
  return sight;
}

}  // namespace vorn_test
