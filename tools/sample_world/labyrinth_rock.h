// The rock of a labyrinth floor in a room of the kit (sample_world/room_kit.h)
// and the ways between it: a grid of square cells laid over the room's floor,
// row by row from the north wall (z1) southward and cell by cell from the
// west wall (x0) eastward, each cell rock ('#') or way ('.'). Every block of
// rock becomes a wall piece of the room, as tall as its walls, so that the
// ways between the blocks are walled in the picture and held by the body,
// camera and hit forms alike, and the room's own walls close the floor round.
//
//   RoomPlan plan;  // area 12.5,-51.5 to 51.5,-12.5
//   AddLabyrinthRock(ParseLabyrinthWays("#.#/.../#.#"), plan);
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sample_world/room_kit.h"

namespace vorn_tools {

using LabyrinthWays = std::vector<std::string>;

// The rows of a ways text, "/" between them. Rows of unequal length, a
// character other than '#' and '.', or no way at all throw
// std::invalid_argument naming it.
LabyrinthWays ParseLabyrinthWays(const std::string& text);

// Adds the rock of the ways to the plan as wall pieces, one per block of
// rock (rows of equal runs joined). Cells that are not square within a
// hundredth of a unit throw std::invalid_argument.
void AddLabyrinthRock(const LabyrinthWays& ways, RoomPlan& plan);

// Whether the point stands on a way with at least `margin` of way round it
// toward every rock cell and the room's walls.
bool OnLabyrinthWay(const LabyrinthWays& ways, const RoomPlan& plan, float x, float z, float margin);

// A cell of the ways: its column, then its row.
using LabyrinthWayCell = std::pair<int, int>;

// The cells of a shortest walk along the ways from one cell to the other,
// both included, each step across or along; empty when no way joins them or
// a cell is off the ways.
std::vector<LabyrinthWayCell> LabyrinthWay(const LabyrinthWays& ways, LabyrinthWayCell from, LabyrinthWayCell to);

// The length in units of a shortest walk along the ways from the cell of one
// point to the cell of the other, cell middle to cell middle, each step
// across or along; negative when no way joins them or a point is off the ways.
float LabyrinthWalk(const LabyrinthWays& ways, const RoomPlan& plan, float fromX, float fromZ, float toX, float toZ);

}  // namespace vorn_tools
