// The dungeon floors' ways in and spots (that a floor is a place of its own,
// not a town's mesh, is the place check's, place_mesh_check.h). The floors
// of the labyrinth lines (sample_world/labyrinth_entries.h) are reached only
// through the barn room (dun05_ext00.bmap): no statement of any other map
// changes the map onto one of them. On a dungeon floor laid out as a
// labyrinth of the room kit (its mesh a place with ways=), every placement
// and event object stands on a way, and every pop point's box lies on the
// ways as a whole. Each floor of a line has spots for its random boxes; each
// floor the line makes also pop points of its own, ways of its own (no two
// floors alike) and a walk from each of its arrivals to each of its exits
// within its share of the floor's time at the line's walker's step (the
// objects the game asks of a floor: sample_world/labyrinth_contract.h).
#pragma once

#include <string>
#include <vector>

#include "sample_world/sample_game_writer.h"

namespace vorn_tools {

// Whether the map is a floor of one of the sample's labyrinth lines, made by
// it or by another (the boss room among them).
bool IsLabyrinthFloor(const SampleGameSources& sources, const std::string& map);

void CheckDungeonFloors(const SampleGameSources& sources, std::vector<std::string>& problems);

}  // namespace vorn_tools
