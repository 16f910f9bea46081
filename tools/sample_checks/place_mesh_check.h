// Every place is its own: a town's mesh draws only a town. The towns are the
// story's towns ("twn...") and the first town, both as a new game enters it
// (id_00.bmap) and by night, where a loaded game starts (hus00f_07_00.bmap).
// The check refuses an interior ("hus..."), a story or scene map ("id_...",
// "dream_...") or a dungeon floor ("dun...") whose picture is a town's mesh,
// naming the map and a town drawn with that mesh.
#pragma once

#include <string>
#include <vector>

#include "sample_world/sample_game_writer.h"

namespace vorn_tools {

// Whether the map is a town: the story's ("twn...") or the first town.
bool IsTownMap(const std::string& map);

void CheckPlaceMeshes(const SampleGameSources& sources, std::vector<std::string>& problems);

}  // namespace vorn_tools
