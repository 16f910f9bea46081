/*
 * Turns rows of '#' and '.' into wall pieces of a room plan and answers where one can stand and
 * walk on the same grid. Placing and asking share one mapping: columns count from plan.x0 toward
 * larger x, rows from plan.z1 toward smaller z, and the cell size is worked out from the plan's
 * area on each call. The plan's bounds must therefore be the same when rock is added and when
 * points are asked about. A walk between points is turned into cells, searched breadth first and
 * measured in steps.
 */
#include "sample_world/labyrinth_rock.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vorn_tools {
namespace {

struct Cells {
  float width = 0, depth = 0;
  int columns = 0, rows = 0;
};

// Takes the column count from the first row alone, so the rows must be of one length, as
// ParseLabyrinthWays ensures. The throw comes before the divisions and keeps a zero count out of
// them. An area 39 wide under 3 columns gives cells 13 wide.
Cells CellsOf(const LabyrinthWays& ways, const RoomPlan& plan) {
  Cells cells;
  cells.rows = static_cast<int>(ways.size());
  cells.columns = ways.empty() ? 0 : static_cast<int>(ways.front().size());
  if (cells.rows == 0 || cells.columns == 0) throw std::invalid_argument("a labyrinth needs at least one cell");
  cells.width = (plan.x1 - plan.x0) / static_cast<float>(cells.columns);
  cells.depth = (plan.z1 - plan.z0) / static_cast<float>(cells.rows);
  return cells;
}

// Checks no bounds: callers must clamp or test the row and column first.
bool Rock(const LabyrinthWays& ways, int row, int column) {
  return ways[static_cast<size_t>(row)][static_cast<size_t>(column)] == '#';
}

}  // namespace

LabyrinthWays ParseLabyrinthWays(const std::string& text) {
  LabyrinthWays ways;
  std::istringstream in(text);
  // A closing '/' adds no row, as getline finds nothing after it, but an empty row in the middle
  // is kept and fails the length test. Empty text gives no rows and ends at the throw for having
  // no way.
  for (std::string row; std::getline(in, row, '/');) ways.push_back(row);
  bool anyWay = false;
  for (size_t r = 0; r < ways.size(); ++r) {
    if (ways[r].size() != ways.front().size()) {
      throw std::invalid_argument("ways: row " + std::to_string(r) + " is " + std::to_string(ways[r].size()) +
                                  " cells long, the first " + std::to_string(ways.front().size()));
    }
    const size_t odd = ways[r].find_first_not_of("#.");
    if (odd != std::string::npos) {
      throw std::invalid_argument("ways: row " + std::to_string(r) + " holds '" + ways[r][odd] +
                                  "'; a cell is '#' (rock) or '.' (way)");
    }
    anyWay = anyWay || ways[r].find('.') != std::string::npos;
  }
  if (!anyWay) throw std::invalid_argument("ways: no cell is a way");
  return ways;
}

void AddLabyrinthRock(const LabyrinthWays& ways, RoomPlan& plan) {
  const Cells cells = CellsOf(ways, plan);
  if (std::fabs(cells.width - cells.depth) > 0.01f) {
    throw std::invalid_argument("ways: the cells are " + std::to_string(cells.width) + " wide and " +
                                std::to_string(cells.depth) + " deep; the area must make them square");
  }
  // Runs of rock row by row; a run goes on down the rows below as long as
  // they hold the very same run, so that each block is one piece.
  std::vector<std::vector<bool>> taken(static_cast<size_t>(cells.rows),
                                       std::vector<bool>(static_cast<size_t>(cells.columns), false));
  for (int r = 0; r < cells.rows; ++r) {
    for (int c = 0; c < cells.columns; ++c) {
      // Scanning from the north-west means that the first untaken rock cell found is the top left
      // corner of its block.
      if (!Rock(ways, r, c) || taken[r][c]) continue;
      int end = c;
      while (end + 1 < cells.columns && Rock(ways, r, end + 1) && !taken[r][end + 1]) ++end;
      auto sameRun = [&](int row) {
        for (int k = c; k <= end; ++k) {
          if (!Rock(ways, row, k) || taken[row][k]) return false;
        }
        // A row whose rock reaches past either end of the run stops the block, so that this row
        // becomes a run of its own. "#.#/###" gives three pieces: two single cells above and one
        // whole row below.
        const bool wider = (c > 0 && Rock(ways, row, c - 1) && !taken[row][c - 1]) ||
                           (end + 1 < cells.columns && Rock(ways, row, end + 1) && !taken[row][end + 1]);
        return !wider;
      };
      int bottom = r;
      while (bottom + 1 < cells.rows && sameRun(bottom + 1)) ++bottom;
      for (int row = r; row <= bottom; ++row) {
        for (int k = c; k <= end; ++k) taken[row][k] = true;
      }
      RoomPiece rock;
      rock.kind = "wall";
      const float w = static_cast<float>(end - c + 1) * cells.width;
      const float d = static_cast<float>(bottom - r + 1) * cells.depth;
      // A piece is placed by its middle: with x0 at 12.5 and cells 13 wide, a single cell in
      // column 0 stands at 12.5 + 6.5 = 19.
      rock.x = plan.x0 + static_cast<float>(c) * cells.width + w / 2;
      rock.z = plan.z1 - static_cast<float>(r) * cells.depth - d / 2;
      rock.size = {w, plan.wallHeight, d};
      rock.colour = plan.wallColour;
      plan.pieces.push_back(rock);
    }
  }
}

bool OnLabyrinthWay(const LabyrinthWays& ways, const RoomPlan& plan, float x, float z, float margin) {
  const Cells cells = CellsOf(ways, plan);
  if (x - margin < plan.x0 || x + margin > plan.x1 || z - margin < plan.z0 || z + margin > plan.z1) return false;
  // Every cell the square of the margin round the point touches is a way.
  const int c0 = static_cast<int>(std::floor((x - margin - plan.x0) / cells.width));
  const int c1 = static_cast<int>(std::floor((x + margin - plan.x0) / cells.width));
  // Rows grow as z falls, so the northern edge z + margin gives the first row and the southern
  // edge the last.
  const int r0 = static_cast<int>(std::floor((plan.z1 - (z + margin)) / cells.depth));
  const int r1 = static_cast<int>(std::floor((plan.z1 - (z - margin)) / cells.depth));
  // A point whose margin just reaches x1 or z0 yields an index one past the grid; the clamp keeps
  // Rock inside it.
  for (int r = std::max(r0, 0); r <= std::min(r1, cells.rows - 1); ++r) {
    for (int c = std::max(c0, 0); c <= std::min(c1, cells.columns - 1); ++c) {
      if (Rock(ways, r, c)) return false;
    }
  }
  return true;
}

// Searches breadth first: cells join the queue in order of their distance from the start, so the
// first predecessor noted for a cell lies on a shortest way and is never replaced.
std::vector<LabyrinthWayCell> LabyrinthWay(const LabyrinthWays& ways, LabyrinthWayCell from, LabyrinthWayCell to) {
  const int columns = ways.empty() ? 0 : static_cast<int>(ways.front().size());
  const int rows = static_cast<int>(ways.size());
  // The bounds are tested before Rock reads the cell, so neighbours off the grid simply count as
  // no way.
  const auto way = [&](LabyrinthWayCell c) {
    return c.first >= 0 && c.second >= 0 && c.first < columns && c.second < rows && !Rock(ways, c.second, c.first);
  };
  if (!way(from) || !way(to)) return {};
  // Each reached cell's predecessor on a shortest way (itself for the start).
  std::vector<int> came(static_cast<size_t>(columns * rows), -1);
  const auto index = [&](LabyrinthWayCell c) { return static_cast<size_t>(c.second * columns + c.first); };
  std::vector<LabyrinthWayCell> queue{from};
  // Being its own predecessor marks the start as reached; when both cells are the same, the loop
  // does not run and the answer is that one cell.
  came[index(from)] = static_cast<int>(index(from));
  for (size_t k = 0; k < queue.size() && came[index(to)] < 0; ++k) {
    // The cell is copied, since push_back below may move the queue's storage.
    const auto [c, r] = queue[k];
    for (const LabyrinthWayCell& next : {LabyrinthWayCell{c + 1, r}, LabyrinthWayCell{c - 1, r}, LabyrinthWayCell{c, r + 1},
                                     LabyrinthWayCell{c, r - 1}}) {
      if (!way(next) || came[index(next)] >= 0) continue;
      came[index(next)] = static_cast<int>(index(queue[k]));
      queue.push_back(next);
    }
  }
  if (came[index(to)] < 0) return {};
  std::vector<LabyrinthWayCell> cells{to};
  while (cells.back() != from) {
    // Undoes the index: with 3 columns, 7 is column 1, row 2.
    const int before = came[index(cells.back())];
    cells.push_back({before % columns, before / columns});
  }
  std::reverse(cells.begin(), cells.end());
  return cells;
}

float LabyrinthWalk(const LabyrinthWays& ways, const RoomPlan& plan, float fromX, float fromZ, float toX, float toZ) {
  const Cells cells = CellsOf(ways, plan);
  // Rounding down, not toward zero, gives a point just west of x0 column -1, which the search
  // refuses, instead of column 0.
  const auto cellOf = [&](float x, float z) {
    return LabyrinthWayCell{static_cast<int>(std::floor((x - plan.x0) / cells.width)),
                         static_cast<int>(std::floor((plan.z1 - z) / cells.depth))};
  };
  const std::vector<LabyrinthWayCell> way = LabyrinthWay(ways, cellOf(fromX, fromZ), cellOf(toX, toZ));
  // One step fewer than cells, so two points in one cell are 0 apart. The width serves for steps
  // both across and along, which relies on square cells.
  return way.empty() ? -1 : static_cast<float>(way.size() - 1) * cells.width;
}

}  // namespace vorn_tools
