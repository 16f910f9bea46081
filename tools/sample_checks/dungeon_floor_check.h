// The dungeon floors' ways in and spots (that a floor is a place of its own,
// not a town's mesh, is the place check's, place_mesh_check.h). The labyrinth's floors
// ("dun05_<nn>_00.bmap") are reached only through the barn room
// (dun05_ext00.bmap): no statement of any other map changes the map onto
// one of them. On a floor laid out as a labyrinth of the room kit (its mesh
// a place with ways=), every placement and event object stands on a way, and
// every pop point's box lies on the ways as a whole; each floor has spots for
// its random boxes and, but for the boss room, pop points of its own, ways of
// its own (no two floors alike) and a walk from each of its arrivals to each
// of its exits within its share of the floor's time at the hero's walk (his
// walking motion's step in the manifest's bt00.ani).
#pragma once

#include <string>
#include <vector>

#include "sample_world/sample_game_writer.h"

namespace vorn_tools {

// Whether the map is one of the labyrinth's floors (the boss room among them).
bool IsLabyrinthFloor(const std::string& map);

void CheckDungeonFloors(const SampleGameSources& sources, std::vector<std::string>& problems);

}  // namespace vorn_tools
