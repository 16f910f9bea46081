/*
 * Sorts faces into floor, wall and ceiling by the slope of their normal, and packs an emissive
 * colour into eight bits.
 */
#include "dx/dx8_3d/vornCollisionTypes.h"

#include <cmath>

namespace vornSDK::DX8 {

const float FloorNormalLimit = std::cos(0.80285147f);
const float WallNormalLimit = std::cos(0.52359879f) - 1.0f;

std::uint8_t SurfaceKindOf(float normalY) {
  if (normalY > FloorNormalLimit) return SurfaceFloor;
  if (normalY > WallNormalLimit) return SurfaceWall;
  return SurfaceCeiling;
}

namespace {
std::uint32_t Level(float c) {
  if (c >= 0.75f) return 3;
  if (c >= 0.5f) return 2;
  if (c >= 0.25f) return 1;
  return 0;
}
}  // namespace

// Red 0.6, alpha 1 and the rest 0 give 2 | 3 << 6 = 0xC2.
std::uint32_t AttributeBitsOf(const D3DCOLORVALUE& emissive) {
  return Level(emissive.r) | Level(emissive.g) << 2 | Level(emissive.b) << 4 | Level(emissive.a) << 6;
}

}  // namespace vornSDK::DX8
