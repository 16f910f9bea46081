// Named values and helpers of the mesh geometry operations (the operations
// themselves are CMesh8 members, defined in vornMeshGeometry.cpp): mirror
// axes, the optimisation the map code asks for when it cuts its mesh into
// grid parts, and the names of those parts.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>

namespace vornSDK::DX8 {

inline constexpr uint32_t MirrorNone = 0;
inline constexpr uint32_t MirrorX = 1;
inline constexpr uint32_t MirrorY = 2;
inline constexpr uint32_t MirrorZ = 3;

// Compaction, attribute sort and strip reordering.
inline constexpr uint32_t MapPartOptimiseFlags = D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_STRIPREORDER;

// "<mesh>_div:<row>_<column>".
std::string GridPartName(const std::string& meshName, int32_t row, int32_t column);

}  // namespace vornSDK::DX8
