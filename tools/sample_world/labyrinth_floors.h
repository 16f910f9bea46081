// The labyrinth's floors from one manifest line: each floor a maze of its
// own made by rule from its number (sample_world/labyrinth_maze.h), written
// as the room kit's mesh, its minimap (the plan seen from above) and its map.
//
//   labyrinth dun05_%02d_00.bmap floors=0-59 except=49 mesh=lab_%02d.msh
//       minimap=labmini.ptx/lab_%02d texture=lab.ptx/stone walker=bt00.ani:2
//       looks="#floor,#wall;#floor,#wall;..." trim=#rrggbb arch=#rrggbb doorway=#rrggbb
//       background=#rrggbb fog=<start>,<end>,#rrggbb
//
// "%02d" in the names stands for the floor's number. Floor n takes the looks
// n mod their count. walker= names the motions and the motion the hero walks
// with: his step a frame (its Translation key) and the floor's time give each
// floor its walk limit. On every floor the arrivals are the placements 0 to
// 2; the exits the event objects 1 to 3 of records 1 to 3 of
// ExtraMapChange.pev (the map event loading makes one the way on), each
// looking at the arch (arch=) round a doorway (doorway=) on the stone at the
// end of its dead end, where the record's mesh lights the way on; the pop
// points 80 to 82 of ExtraPopPoint.pev records 1 to 3, each with a box of 2 x
// 2; the spots of its random boxes 70 and 71 of TreasurePoint.pev record 1.
#pragma once

#include <string>

#include "sample_world/sample_manifest.h"

namespace vorn_tools {

// Replaces every labyrinth entry (in an archive) by the mesh, texture and map
// entries of its floors, in its place and naming its line.
void AddLabyrinthFloors(Manifest& manifest);

// The hero's walk a frame: the length in x and z of the Translation key of
// `walker` ("<motions file>:<motion>") among the manifest's motions entries.
// Throws ManifestError at `from` when there is no such entry or key.
float WalkerStep(const Manifest& manifest, const std::string& walker, const ManifestEntry& from);

}  // namespace vorn_tools
