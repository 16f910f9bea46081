// Records of a collision mesh: faces, standing-out edges and corners, each
// with the surface kind and the material attribute bits of its face.
#pragma once

#include <d3dx8.h>

#include <cstdint>

namespace vornSDK::DX8 {

// Surface kind of a face, decided by the y of its unit normal.
enum : std::uint8_t { SurfaceFloor = 0, SurfaceWall = 1, SurfaceCeiling = 2 };
inline constexpr int SurfaceKindCount = 3;

// cos 46 degrees and cos 30 degrees - 1, computed once at start-up from the
// radian values so that they round exactly like the game's own.
extern const float FloorNormalLimit;
extern const float WallNormalLimit;

// floor when normalY > FloorNormalLimit, else wall when > WallNormalLimit,
// else ceiling (both strict).
std::uint8_t SurfaceKindOf(float normalY);

// Four 2-bit levels of the emissive colour: red in bits 0-1, green 2-3,
// blue 4-5, alpha 6-7.
std::uint32_t AttributeBitsOf(const D3DCOLORVALUE& emissive);

struct CollisionFace {
  D3DXVECTOR3 p0, p1, p2;
  D3DXPLANE plane;  // (a, b, c) is the unit normal; its front is where it points
  D3DXVECTOR3 min, max;
  std::uint8_t kind;
  std::uint32_t attributes;

  const D3DXVECTOR3& Normal() const { return *reinterpret_cast<const D3DXVECTOR3*>(&plane.a); }
};

struct CollisionEdge {
  D3DXVECTOR3 a, b;
  D3DXVECTOR3 min, max;
  D3DXVECTOR3 normal;  // of the face that owns the edge
  std::uint8_t kind;
  std::uint8_t attributes;
};

struct CollisionVertex {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
  std::uint8_t kind;
  std::uint32_t attributes;
};

}  // namespace vornSDK::DX8
