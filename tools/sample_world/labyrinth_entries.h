// The labyrinth's floors from one manifest line: each floor a maze of its
// own made by rule from its number (sample_world/labyrinth_maze.h), written
// as the room kit's mesh (its rock, sample_world/labyrinth_rock.h), its
// minimap (the plan seen from above) and its map.
//
//   labyrinth dun05_%02d_00.bmap floors=0-59 except=49 mesh=lab_%02d.msh
//       minimap=labmini.ptx/lab_%02d minimapbackground=#rrggbb texture=lab.ptx/stone tile=0.33
//       walker=bt00.ani:2 looks="#floor,#wall;#floor,#wall;..." trim=#rrggbb arch=#rrggbb
//       doorway=#rrggbb background=#rrggbb fog=<start>,<end>,#rrggbb
//
// "%02d" in the names stands for the floor's number; except= names the
// floors of the range that other lines make (the boss room). Floor n takes
// the looks n mod their count. walker= names the motions and the motion the
// hero walks with: his step a frame (its Translation key) and the floor's
// time give each floor its walk limit. Each floor's arrivals, exits, pop
// points and box spots are the event objects the game asks of a floor
// (sample_world/labyrinth_contract.h): each exit looks at the arch (arch=)
// round a doorway (doorway=) on the stone at the end of its dead end, where
// the record's mesh lights the way on; each pop point has a box of 2 x 2.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sample_world/sample_manifest.h"

namespace vorn_tools {

// The entries the expander made for one floor, by the floor's number.
struct LabyrinthFloorEntries {
  uint32_t floor = 0;
  std::string map, mesh, minimap;
};

// A labyrinth line as read, and what it made.
struct LabyrinthLine {
  ManifestPlace place;
  std::string maps;  // the floors' map names, "%02d" where the floor's number stands
  uint32_t first = 0, last = 0;
  std::set<uint32_t> others;  // the floors of the range other lines make
  std::string walker;         // "<motions file>:<motion>"
  std::vector<LabyrinthFloorEntries> floors;  // in the order of their numbers

  // The map of floor n of the range.
  std::string MapOf(uint32_t floor) const;
  // Whether the map is a floor of the range, made by the line or another.
  bool Holds(const std::string& map) const;
};

// Replaces every labyrinth entry (in an archive) by the mesh, texture and map
// entries of its floors, in its place and naming its line; the lines as read.
std::vector<LabyrinthLine> AddLabyrinthFloors(Manifest& manifest);

// The hero's walk a frame: the length in x and z of the Translation key of
// `walker` ("<motions file>:<motion>") among the manifest's motions entries.
// Throws ManifestError at `from` when there is no such entry or key.
float WalkerStep(const Manifest& manifest, const std::string& walker, const ManifestEntry& from);

}  // namespace vorn_tools
