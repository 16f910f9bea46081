/*
 * Builds one patch of the wall from its index alone, so the same index gives the same geometry,
 * colours and place to whoever asks for it.
 */
#include "mesh_grid.h"

namespace gl_bench {

namespace {

constexpr int kColumns = 25, kRows = 10;  // quads of a patch: 500 triangles
constexpr int kWallColumns = 20;          // patches a row of the wall

}  // namespace

GridMesh MakeGridMesh(int index) {
  GridMesh mesh;
  for (int r = 0; r <= kRows; ++r) {
    for (int c = 0; c <= kColumns; ++c) {
      const float u = static_cast<float>(c) / kColumns, v = static_cast<float>(r) / kRows;
      // Each channel stays below 256, so none spills into the next: patch 130, row 3, column 4
      // gives red 130, green 225, blue 40.
      const uint32_t shade = 0xFF000000u | static_cast<uint32_t>(128 + index % 128) << 16 |
                             static_cast<uint32_t>(255 - r * 10) << 8 | static_cast<uint32_t>(c * 10);
      mesh.vertices.push_back({u, 0.8f * (1.0f - v), 0.05f * ((r + c) % 3), shade, u, v});
    }
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const auto at = [](int row, int column) { return static_cast<uint16_t>(row * (kColumns + 1) + column); };
      // Rows run downwards: top-left, top-right, bottom-left turns clockwise.
      mesh.indices.insert(mesh.indices.end(), {at(r, c), at(r, c + 1), at(r + 1, c)});
      mesh.indices.insert(mesh.indices.end(), {at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)});
    }
  }
  // Patch 47 is column 7, row 2: x = (7 - 10) * 1.2 = -3.6, y = -5, z = 12.5.
  const float x = (index % kWallColumns - kWallColumns / 2) * 1.2f;
  const float y = (index / kWallColumns - 7) * 1.0f;
  D3DXMatrixTranslation(&mesh.world, x, y, 12.0f + static_cast<float>(index % 7) * 0.1f);
  return mesh;
}

}  // namespace gl_bench
