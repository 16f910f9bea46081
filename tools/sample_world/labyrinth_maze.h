// A labyrinth floor laid out by rule from its number: a grid of squares of
// way, each two by two cells, with one cell of stone between neighbours that
// is either shut or opened into a way, inside a rim of stone. The squares are
// joined into one maze (every square reached from every other) with a few
// loops, so that some squares are crossings of three or four ways and others
// dead ends. On it stand the floor's three arrivals (at crossings), its three
// exits (at dead ends a few turns from every arrival, within the floor's walk
// limit of each), three pop points and two spots for boxes (on squares of
// their own, the pop points off the arrivals' squares and their neighbours),
// a torch on the stone of every other square and an arch on the end wall of
// every exit with a torch on either side.
//
// The floor's number is the seed of a generator of its own (not the standard
// library's distributions, whose results differ between library versions),
// so a floor is the same in every build.
//
//   const LabyrinthMaze maze = MakeLabyrinthMaze(7, LabyrinthWalkLimit(7, 0.1f));
//   maze.ways;  // the cell rows, for the room kit (labyrinth_rock.h)
#pragma once

#include <cstdint>
#include <vector>

#include "sample_world/labyrinth_rock.h"

namespace vorn_tools {

// The frames a floor of the labyrinth adds to the clock (the dungeon loop's
// floor time) and the cells' width in units.
inline constexpr uint32_t LabyrinthFloorFrames = 8400;
inline constexpr float LabyrinthCell = 3.0f;

// The squares across and down of a floor: the first floors smaller.
struct LabyrinthSize {
  int columns = 0, rows = 0;
};
LabyrinthSize LabyrinthSizeOf(uint32_t floor);

// The share of the floor's time that the shortest walk from an arrival to an
// exit may take: a quarter, and less on the first floors.
float LabyrinthWalkShare(uint32_t floor);

// The longest shortest walk in units at `step` units a frame.
float LabyrinthWalkLimit(uint32_t floor, float step);

// A spot on the floor: where it stands and the way it looks (a unit vector
// in x and z; for a torch or an arch, away from the stone it hangs on).
struct LabyrinthSpot {
  float x = 0, z = 0;
  float facingX = 0, facingZ = 1;
};

struct LabyrinthMaze {
  LabyrinthSize size;
  float x0 = 0, z1 = 0;  // the north-west corner of the cells
  LabyrinthWays ways;
  std::vector<LabyrinthSpot> arrivals, exits, popPoints, boxSpots;
  std::vector<LabyrinthSpot> torches;
  std::vector<LabyrinthSpot> arches;  // the middle of an exit's end wall

  float x1() const { return x0 + static_cast<float>(ways.front().size()) * LabyrinthCell; }
  float z0() const { return z1 - static_cast<float>(ways.size()) * LabyrinthCell; }
};

// The floor's maze, its cells round the map's middle (32, -32). Throws
// std::runtime_error when no draw of the floor's generator meets the limit.
LabyrinthMaze MakeLabyrinthMaze(uint32_t floor, float walkLimit);

}  // namespace vorn_tools
