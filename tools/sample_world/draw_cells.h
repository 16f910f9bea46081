// The draw cells a map's picture falls into when the game loads it. The
// cells are squares of the view distance's side (View x 0.15 + 15 units),
// the first one starting half a unit before the smallest x and z a face
// reaches; a face goes with the cell its first corner lies in, and only the
// 3 x 3 cells around the hero are drawn. A face that reaches out of its
// cell is therefore missing wherever its cell is not drawn and the cell it
// reaches into is. The arithmetic here is the game's own, in floats, so that
// a corner falls into the same cell as it does there.
#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include "formats/msh_writer.h"

namespace vorn_tools {

// The side of a draw cell for the player's view setting.
float DrawCellSide(uint16_t view);

struct DrawCell {
  int32_t column = 0, row = 0;
  bool operator==(const DrawCell&) const = default;
};

// The x and z the corners of a mesh's faces reach (vertex frame 0); a mesh
// placed elsewhere adds its move first, as the game moves a chip's vertices.
struct FaceExtent {
  float minX = FLT_MAX, maxX = -FLT_MAX, minZ = FLT_MAX, maxZ = -FLT_MAX;
  bool Empty() const { return minX > maxX; }
  void Add(const MshMesh& mesh, float moveX = 0, float moveZ = 0);
};

struct DrawCellGrid {
  float originX = 0, originZ = 0;  // the corner of cell (0, 0)
  float side = 0;
  int32_t columns = 0, rows = 0;

  // Truncated toward zero, as the game does.
  DrawCell CellOf(float x, float z) const;
  bool Holds(const DrawCell& cell) const {
    return cell.column >= 0 && cell.row >= 0 && cell.column < columns && cell.row < rows;
  }
  // Whether the point lies in the cell, or outside it by at most `slack`.
  bool Within(const DrawCell& cell, float x, float z, float slack) const;
  // Where one cell meets the next: the x of every column's lower edge but
  // the first, and the z of every row's.
  std::vector<float> ColumnEdges() const;
  std::vector<float> RowEdges() const;
};

// The grid the game lays over faces of that extent (no cells for none).
DrawCellGrid DrawCellGridOver(const FaceExtent& extent, float side);

// How far a face may reach past its cell's edge: a face cut at the edge has
// its corners there, give or take the rounding of its floats.
inline constexpr float DrawCellSlack = 0.002f;

// A face reaching out of its first corner's cell, or whose first corner is
// in no cell of the grid (the game never draws it).
struct StrayFace {
  size_t face = 0;
  DrawCell cell;     // its first corner's
  DrawCell reached;  // the cell of the first corner outside it
};
std::vector<StrayFace> FacesOutsideTheirCells(const MshMesh& mesh, const DrawCellGrid& grid, float moveX = 0,
                                              float moveZ = 0, float slack = DrawCellSlack);

}  // namespace vorn_tools
