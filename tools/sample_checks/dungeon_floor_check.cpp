#include "sample_checks/dungeon_floor_check.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "sample_checks/sample_statements.h"
#include "sample_world/labyrinth_floor.h"
#include "sample_world/room_manifest.h"
#include "sample_world/sample_world.h"

namespace vorn_tools {
namespace {

constexpr const char* BarnRoom = "dun05_ext00.bmap";
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// What stands on a map: its placements and event objects, with their x and z.
struct Spot {
  std::string what;
  float x = 0, z = 0;
};

std::vector<Spot> SpotsOf(const ManifestEntry& map) {
  std::vector<Spot> spots;
  for (const std::string& item : Split(map.Option("placements", ""), ';')) {
    const std::vector<std::string> fields = Split(item, ':');
    if (fields.size() < 2) continue;
    const std::vector<std::string> at = Split(fields[1], ',');
    if (at.size() != 3) continue;
    spots.push_back({"placement " + fields[0], std::strtof(at[0].c_str(), nullptr), std::strtof(at[2].c_str(), nullptr)});
  }
  for (const BmapEventEntry& event : MapEventEntries(map)) {
    spots.push_back({"event object " + std::to_string(event.entryValue), event.position[0], event.position[2]});
  }
  return spots;
}

// A person or an arrival needs room round it on its way, not only its foot.
constexpr float WayMargin = 0.5f;

void CheckLabyrinthSpots(const ManifestEntry& map, const ManifestEntry& mesh, std::vector<std::string>& problems) {
  const RoomPlan plan = ManifestRoomPlan(mesh);
  const LabyrinthWays ways = ParseLabyrinthWays(mesh.Required("ways"));
  for (const Spot& spot : SpotsOf(map)) {
    if (OnLabyrinthWay(ways, plan, spot.x, spot.z, WayMargin)) continue;
    std::ostringstream at;
    at << spot.x << ", " << spot.z;
    problems.push_back(map.name + ": " + spot.what + " at " + at.str() + " is not on a way of " + mesh.name +
                       " (" + Describe(map.place) + ")");
  }
}

}  // namespace

bool IsLabyrinthFloor(const std::string& map) {
  // dun05_<two digits>_00.bmap
  return map.size() == 16 && map.starts_with("dun05_") && std::isdigit(static_cast<unsigned char>(map[6])) &&
         std::isdigit(static_cast<unsigned char>(map[7])) && map.substr(8) == "_00.bmap";
}

void CheckDungeonFloors(const SampleGameSources& sources, std::vector<std::string>& problems) {
  std::map<std::string, const ManifestEntry*> meshes;
  std::vector<const ManifestEntry*> maps;
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind == "mesh") meshes.emplace(entry.name, &entry);
      if (entry.kind != "map" || !entry.Has("mesh")) continue;
      maps.push_back(&entry);
    }
  }
  for (const ManifestEntry* map : maps) {
    if (!map->name.starts_with("dun")) continue;
    const auto found = meshes.find(map->Required("mesh"));
    if (found != meshes.end() && found->second->Has("ways")) CheckLabyrinthSpots(*map, *found->second, problems);
  }
  for (const SampleStatement& statement : CollectSampleStatements(sources)) {
    const std::string target = SceneChangeMap(statement);
    if (!IsLabyrinthFloor(target) || statement.map == BarnRoom) continue;
    problems.push_back(statement.map + ", entry " + std::to_string(statement.object) + ", " + statement.pevFile +
                       " record " + std::to_string(statement.record) + ": " + statement.name + " leads onto " +
                       target + ", a floor of the labyrinth, which only the barn room " + BarnRoom + " leads to (" +
                       Describe(statement.place) + ")");
  }
}

}  // namespace vorn_tools
