#include "sample_checks/place_mesh_check.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace vorn_tools {
namespace {

// The first town as a new game and as a loaded game enter it; their names
// are those of a scene map and of an interior.
const char* const FirstTown[] = {"id_00.bmap", "hus00f_07_00.bmap"};

// The maps that must be places of their own, by the start of their names.
struct OwnPlace {
  const char* prefix;
  const char* what;
};
const OwnPlace OwnPlaces[] = {
    {"hus", "an interior"}, {"id_", "a story map"}, {"dream_", "a story map"}, {"dun", "a dungeon floor"}};

// What a map that must be a place of its own is; empty for the others.
std::string PlaceKind(const std::string& map) {
  if (IsTownMap(map)) return "";
  for (const OwnPlace& place : OwnPlaces) {
    if (map.starts_with(place.prefix)) return place.what;
  }
  return "";
}

template <class Visit>
void ForEachMap(const SampleGameSources& sources, const Visit& visit) {
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind == "map" && entry.Has("mesh")) visit(entry);
    }
  }
}

}  // namespace

bool IsTownMap(const std::string& map) {
  return map.starts_with("twn") || std::find(std::begin(FirstTown), std::end(FirstTown), map) != std::end(FirstTown);
}

void CheckPlaceMeshes(const SampleGameSources& sources, std::vector<std::string>& problems) {
  std::map<std::string, std::string> townOfMesh;  // a town's mesh -> the first town drawn with it
  ForEachMap(sources, [&](const ManifestEntry& map) {
    if (IsTownMap(map.name)) townOfMesh.emplace(map.Required("mesh"), map.name);
  });
  ForEachMap(sources, [&](const ManifestEntry& map) {
    const std::string kind = PlaceKind(map.name);
    const auto town = townOfMesh.find(map.Required("mesh"));
    if (kind.empty() || town == townOfMesh.end()) return;
    problems.push_back(map.name + ": " + kind + " drawn with the town's mesh " + town->first + " (of " +
                       town->second + "); it needs a place of its own (" + Describe(map.place) + ")");
  });
}

}  // namespace vorn_tools
