#include "sample_checks/dungeon_floor_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "sample_checks/sample_statements.h"
#include "sample_world/labyrinth_contract.h"
#include "sample_world/labyrinth_entries.h"
#include "sample_world/labyrinth_maze.h"
#include "sample_world/labyrinth_rock.h"
#include "sample_world/manifest_values.h"
#include "sample_world/room_entries.h"
#include "sample_world/sample_world.h"

namespace vorn_tools {
namespace {

constexpr const char* BarnRoom = "dun05_ext00.bmap";

// What stands on a map: its placements and event objects, with their x and z.
struct Spot {
  std::string what;
  float x = 0, z = 0;
};

std::vector<Spot> SpotsOf(const ManifestEntry& map) {
  std::vector<Spot> spots;
  for (const std::string& item : ManifestItems(map.Option("placements", ""), ';')) {
    const std::vector<std::string> fields = ManifestFields(item, ':');
    if (fields.size() < 2) continue;
    const std::vector<std::string> at = ManifestFields(fields[1], ',');
    if (at.size() != 3) continue;
    spots.push_back({"placement " + fields[0], std::strtof(at[0].c_str(), nullptr), std::strtof(at[2].c_str(), nullptr)});
  }
  for (const BmapEventEntry& event : MapEventEntries(map)) {
    spots.push_back({"event object " + std::to_string(event.entryValue), event.position[0], event.position[2]});
  }
  return spots;
}

// A person or an arrival needs room round it on its way, not only its foot;
// so does a monster anywhere in a pop point's box (the sample's monsters are
// no wider than this).
constexpr float WayMargin = 0.5f;

bool IsPopPoint(const BmapEventEntry& event) {
  return event.pevFile == LabyrinthPopPointRecords || event.pevFile == "PopPoint.pev";
}

// Whether the whole of a pop point's box (its size in x and z round its
// place) is on the ways: a monster may be set down anywhere in it.
bool BoxOnLabyrinthWays(const LabyrinthWays& ways, const RoomPlan& plan, const BmapEventEntry& event) {
  // Points a quarter of a unit apart at most, the box's edges among them.
  constexpr float Step = 0.25f;
  const auto across = [&](int axis) {
    const float size = std::abs(event.scale[axis]);
    const int steps = std::max(1, static_cast<int>(std::ceil(size / Step)));
    std::vector<float> points;
    for (int k = 0; k <= steps; ++k) {
      points.push_back(event.position[axis] - size / 2 + size * static_cast<float>(k) / static_cast<float>(steps));
    }
    return points;
  };
  for (const float x : across(0)) {
    for (const float z : across(2)) {
      if (!OnLabyrinthWay(ways, plan, x, z, WayMargin)) return false;
    }
  }
  return true;
}

void CheckLabyrinthSpots(const ManifestEntry& map, const ManifestEntry& mesh, std::vector<std::string>& problems) {
  const RoomPlan plan = ManifestRoomPlan(mesh);
  const LabyrinthWays ways = ParseLabyrinthWays(mesh.Required("ways"));
  const std::string where = " (" + Describe(map.place) + ")";
  for (const Spot& spot : SpotsOf(map)) {
    if (OnLabyrinthWay(ways, plan, spot.x, spot.z, WayMargin)) continue;
    std::ostringstream at;
    at << spot.x << ", " << spot.z;
    problems.push_back(map.name + ": " + spot.what + " at " + at.str() + " is not on a way of " + mesh.name + where);
  }
  for (const BmapEventEntry& event : MapEventEntries(map)) {
    if (!IsPopPoint(event) || !OnLabyrinthWay(ways, plan, event.position[0], event.position[2], WayMargin) ||
        BoxOnLabyrinthWays(ways, plan, event)) {
      continue;
    }
    std::ostringstream box;
    box << event.scale[0] << " x " << event.scale[2];
    problems.push_back(map.name + ": the box of pop point " + std::to_string(event.entryValue) + " (" + box.str() +
                       ") reaches off the ways of " + mesh.name + where);
  }
}

// A floor's event objects of the kinds the game asks of it: the pop points of
// a floor its line makes (the boss room's monsters come with its fight) and
// the spots of every floor's random boxes (without them it gets none).
void CheckLabyrinthObjects(const ManifestEntry& map, bool made, std::vector<std::string>& problems) {
  bool popPoints = false, boxSpots = false;
  for (const BmapEventEntry& event : MapEventEntries(map)) {
    popPoints = popPoints || event.pevFile == LabyrinthPopPointRecords;
    boxSpots = boxSpots || event.pevFile == LabyrinthBoxSpotRecords;
  }
  const std::string where = " (" + Describe(map.place) + ")";
  if (!popPoints && made) {
    problems.push_back(map.name + ": a floor of the labyrinth without a pop point of " +
                       LabyrinthPopPointRecords + where);
  }
  if (!boxSpots) {
    problems.push_back(map.name + ": a floor of the labyrinth without a spot of " + LabyrinthBoxSpotRecords +
                       " for its boxes" + where);
  }
}

// From every arrival to every exit, a walk within the floor's limit at the
// line's walker's step: any exit may become its way on.
void CheckLabyrinthReach(const ManifestEntry& map, const ManifestEntry& mesh, uint32_t floor, float step,
                         std::vector<std::string>& problems) {
  const RoomPlan plan = ManifestRoomPlan(mesh);
  const LabyrinthWays ways = ParseLabyrinthWays(mesh.Required("ways"));
  const float limit = LabyrinthWalkLimit(floor, step);
  const std::string where = " (" + Describe(map.place) + ")";
  for (const Spot& arrival : SpotsOf(map)) {
    const bool isArrival = arrival.what.starts_with("placement ") &&
                           std::stoul(arrival.what.substr(10)) < LabyrinthArrivals;
    if (!isArrival) continue;
    for (const BmapEventEntry& exit : MapEventEntries(map)) {
      // A spot off the ways is refused as such.
      if (exit.pevFile != LabyrinthExitRecords || !OnLabyrinthWay(ways, plan, arrival.x, arrival.z, 0) ||
          !OnLabyrinthWay(ways, plan, exit.position[0], exit.position[2], 0)) {
        continue;
      }
      const float walk = LabyrinthWalk(ways, plan, arrival.x, arrival.z, exit.position[0], exit.position[2]);
      if (walk >= 0 && walk <= limit) continue;
      std::ostringstream says;
      says << map.name << ": from " << arrival.what << " to exit " << exit.entryValue << " ";
      if (walk < 0) {
        says << "no way leads";
      } else {
        says << "the walk is " << walk << " units, beyond the " << limit << " that " << LabyrinthWalkShare(floor)
             << " of the floor's " << LabyrinthFloorFrames << " frames at " << step << " a frame allow";
      }
      problems.push_back(says.str() + where);
    }
  }
}

}  // namespace

bool IsLabyrinthFloor(const SampleGameSources& sources, const std::string& map) {
  return std::any_of(sources.labyrinths.begin(), sources.labyrinths.end(),
                     [&](const LabyrinthLine& line) { return line.Holds(map); });
}

void CheckDungeonFloors(const SampleGameSources& sources, std::vector<std::string>& problems) {
  std::map<std::string, const ManifestEntry*> meshes, maps;
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind == "mesh") meshes.emplace(entry.name, &entry);
      if (entry.kind == "map" && entry.Has("mesh")) maps.emplace(entry.name, &entry);
    }
  }
  // Every dungeon map laid out as a labyrinth of the kit has its spots on its ways.
  for (const auto& [name, map] : maps) {
    if (!name.starts_with("dun")) continue;
    const auto found = meshes.find(map->Required("mesh"));
    if (found == meshes.end() || !found->second->Has("ways")) continue;
    CheckLabyrinthSpots(*map, *found->second, problems);
  }
  for (const LabyrinthLine& line : sources.labyrinths) {
    std::map<std::string, std::string> floorOfWays;
    for (const LabyrinthFloorEntries& floor : line.floors) {
      const auto map = maps.find(floor.map);
      const auto mesh = meshes.find(floor.mesh);
      if (map == maps.end() || mesh == meshes.end() || !mesh->second->Has("ways")) {
        problems.push_back(floor.map + ": floor " + std::to_string(floor.floor) + " of the labyrinth has no map of " +
                           floor.mesh + " with ways (" + Describe(line.place) + ")");
        continue;
      }
      CheckLabyrinthObjects(*map->second, true, problems);
      CheckLabyrinthReach(*map->second, *mesh->second, floor.floor,
                          WalkerStep(sources.manifest, line.walker, *map->second), problems);
      // A floor of its own: no two alike.
      const auto [first, own] = floorOfWays.emplace(mesh->second->Required("ways"), floor.map);
      if (!own) {
        problems.push_back(floor.map + ": its ways repeat those of " + first->second + " (" +
                           Describe(map->second->place) + ")");
      }
    }
    // The floors other lines make (the boss room).
    for (const uint32_t other : line.others) {
      const auto map = maps.find(line.MapOf(other));
      if (map != maps.end()) CheckLabyrinthObjects(*map->second, false, problems);
    }
  }
  for (const SampleStatement& statement : CollectSampleStatements(sources)) {
    const std::string target = SceneChangeMap(statement);
    if (!IsLabyrinthFloor(sources, target) || statement.map == BarnRoom) continue;
    problems.push_back(statement.map + ", entry " + std::to_string(statement.object) + ", " + statement.pevFile +
                       " record " + std::to_string(statement.record) + ": " + statement.name + " leads onto " +
                       target + ", a floor of the labyrinth, which only the barn room " + BarnRoom + " leads to (" +
                       Describe(statement.place) + ")");
  }
}

}  // namespace vorn_tools
