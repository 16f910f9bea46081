/*
 * Lays a grid of square cells over the x and z that faces reach, and finds the faces that leave
 * the cell of their first corner. FaceExtent::Add gathers the extent, mesh by mesh;
 * DrawCellGridOver turns it into a grid; FacesOutsideTheirCells then tests a mesh against that
 * grid. It must be given the same move as Add was for that mesh, or its corners are looked up in
 * the wrong cells.
 */
#include "sample_world/draw_cells.h"

#include <algorithm>
#include <cmath>

namespace vorn_tools {
namespace {

// The count of cells over [start, end): a side below 1 is one cell as wide as
// all; otherwise as many as cover the range, the last one perhaps reaching
// beyond it.
int32_t CellCount(float start, float end, float& side) {
  if (side < 1.0f) {
    side = FLT_MAX;
    return 1;
  }
  const float q = (end - start) / side;
  auto n = static_cast<int32_t>(q);
  // 30 units at side 15 give exactly 2 cells; 31 give about 2.07, so a third is added.
  if (q - static_cast<float>(n) > 0.0f) ++n;
  return n;
}

std::vector<float> Edges(float origin, float side, int32_t count) {
  std::vector<float> edges;
  for (int32_t k = 1; k < count; ++k) edges.push_back(origin + static_cast<float>(k) * side);
  return edges;
}

}  // namespace

float DrawCellSide(uint16_t view) { return static_cast<float>(view) * 0.15f + 15.0f; }

void FaceExtent::Add(const MshMesh& mesh, float moveX, float moveZ) {
  if (mesh.frames.empty()) return;
  const std::vector<MshVertex>& vertices = mesh.frames.front();
  for (const MshFace& face : mesh.faces) {
    for (uint16_t index : {face.a, face.b, face.c}) {
      const float x = vertices[index].x + moveX, z = vertices[index].z + moveZ;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minZ = std::min(minZ, z);
      maxZ = std::max(maxZ, z);
    }
  }
}

DrawCell DrawCellGrid::CellOf(float x, float z) const {
  // A point less than one side before the origin also truncates to 0, so it still counts as in the
  // first column or row.
  return {static_cast<int32_t>(std::trunc((x - originX) / side)),
          static_cast<int32_t>(std::trunc((z - originZ) / side))};
}

bool DrawCellGrid::Within(const DrawCell& cell, float x, float z, float slack) const {
  const double x0 = originX + static_cast<double>(cell.column) * side,
               z0 = originZ + static_cast<double>(cell.row) * side;
  return x >= x0 - slack && x <= x0 + side + slack && z >= z0 - slack && z <= z0 + side + slack;
}

std::vector<float> DrawCellGrid::ColumnEdges() const { return Edges(originX, side, columns); }
std::vector<float> DrawCellGrid::RowEdges() const { return Edges(originZ, side, rows); }

DrawCellGrid DrawCellGridOver(const FaceExtent& extent, float side) {
  DrawCellGrid grid;
  if (extent.Empty()) return grid;
  grid.originX = extent.minX - 0.5f;
  grid.originZ = extent.minZ - 0.5f;
  // CellCount may overwrite its side, so each axis gets a copy; both change on the same test, so
  // either one serves as the grid's side.
  float columnSide = side, rowSide = side;
  grid.columns = CellCount(grid.originX, extent.maxX + 0.5f, columnSide);
  grid.rows = CellCount(grid.originZ, extent.maxZ + 0.5f, rowSide);
  grid.side = columnSide;
  return grid;
}

std::vector<StrayFace> FacesOutsideTheirCells(const MshMesh& mesh, const DrawCellGrid& grid, float moveX, float moveZ,
                                              float slack) {
  std::vector<StrayFace> strays;
  if (mesh.frames.empty()) return strays;
  const std::vector<MshVertex>& vertices = mesh.frames.front();
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    const MshFace& face = mesh.faces[f];
    const MshVertex& first = vertices[face.a];
    const DrawCell cell = grid.CellOf(first.x + moveX, first.z + moveZ);
    if (!grid.Holds(cell)) {
      // There is no second cell to name, so the first corner's stands in both fields.
      strays.push_back({f, cell, cell});
      continue;
    }
    for (uint16_t index : {face.b, face.c}) {
      const float x = vertices[index].x + moveX, z = vertices[index].z + moveZ;
      if (!grid.Within(cell, x, z, slack)) {
        // One entry per face: b is tried before c, and the first to leave the cell decides
        // `reached`.
        strays.push_back({f, cell, grid.CellOf(x, z)});
        break;
      }
    }
  }
  return strays;
}

}  // namespace vorn_tools
