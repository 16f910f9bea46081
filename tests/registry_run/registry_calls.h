// The registry's calls on the sample game: every statement of the maps'
// event records that names a script (once per map, object, name and
// argument), then the names the game starts from its own code, each on a map
// where it belongs with the argument its caller gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sample_world/sample_game_writer.h"

namespace registry_run {

struct Call {
  std::string script;
  std::string map;
  uint32_t object = 0;
  std::string argument;
};

const vorn_tools::SampleGameSources& Sources();
// The names the game starts itself, each on a map where it belongs.
const std::vector<Call>& GameStartedCalls();
// The records' statements, then the game's own names that no record gives.
const std::vector<Call>& AllCalls();
// The maps of the calls, in the calls' order.
std::vector<std::string> MapsOfCalls();

}  // namespace registry_run
