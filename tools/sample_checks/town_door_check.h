// The doors a town's ways indoors stand at. A town map's event whose script
// changes the map into an interior (a "hus..." or "id_..." map drawn by the
// room kit, shape=place) must stand on the street before a door that the
// town's own mesh draws (a door among its shapes=), within reach of its step
// and on its outer side, so that a player is never taken indoors from an
// open road. An event object that draws a way of its own (its record names a
// model, a gate) is its own door.
#pragma once

#include <string>
#include <vector>

#include "sample_world/sample_game_writer.h"

namespace vorn_tools {

// How far before a door's foot a way in may stand: the step and the hero's
// body before it, with a pace to spare.
constexpr float DoorReach = 1.5f;

void CheckTownDoors(const SampleGameSources& sources, std::vector<std::string>& problems);

}  // namespace vorn_tools
