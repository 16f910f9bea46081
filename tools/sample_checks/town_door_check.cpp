#include "sample_checks/town_door_check.h"

#include <cmath>
#include <map>
#include <sstream>

#include "sample_checks/place_mesh_check.h"
#include "sample_checks/sample_statements.h"
#include "sample_world/sample_solids.h"
#include "sample_world/sample_world.h"

namespace vorn_tools {
namespace {

struct Meshes {
  std::map<std::string, const ManifestEntry*> byName;
  std::map<std::string, const ManifestEntry*> maps;
};

Meshes Collect(const SampleGameSources& sources) {
  Meshes found;
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind == "mesh") found.byName.emplace(entry.name, &entry);
      if (entry.kind == "map" && entry.Has("mesh")) found.maps.emplace(entry.name, &entry);
    }
  }
  return found;
}

// The map a scene change from the town names: itself, or a base name
// through the town's own stage ("hus00f_03_00.bmap" from twn00f_00_00b.bmap:
// "hus00f_03_00b.bmap"), else the first stage the sample gives it.
const ManifestEntry* TargetMap(const Meshes& meshes, const std::string& name, const std::string& town) {
  const auto exact = meshes.maps.find(name);
  if (exact != meshes.maps.end()) return exact->second;
  const size_t dot = name.rfind('.'), townDot = town.rfind('.');
  if (dot == std::string::npos) return nullptr;
  std::string stages = "abcdef";
  if (townDot != std::string::npos && townDot > 0 && stages.find(town[townDot - 1]) != std::string::npos) {
    stages.insert(stages.begin(), town[townDot - 1]);
  }
  for (const char stage : stages) {
    const auto staged = meshes.maps.find(name.substr(0, dot) + stage + name.substr(dot));
    if (staged != meshes.maps.end()) return staged->second;
  }
  return nullptr;
}

// A house's inside: a place of the room kit with a door of its own. A place
// with none is open ground (the girl's streets) or no place at all (a
// dream), reached by a scene's change rather than through a door.
bool IsRoomInterior(const Meshes& meshes, const ManifestEntry& map) {
  if (!map.name.starts_with("hus") && !map.name.starts_with("id_")) return false;
  const auto mesh = meshes.byName.find(map.Required("mesh"));
  return mesh != meshes.byName.end() && mesh->second->Option("shape", "") == "place" &&
         !mesh->second->Option("doors", "").empty();
}

// Whether the point stands before the door: on its outer side, within reach.
bool BeforeDoor(const ManifestDoor& door, float x, float z) {
  const float dx = x - door.at[0], dz = z - door.at[2];
  const float out = door.facing == 'n' ? dz : door.facing == 's' ? -dz : door.facing == 'e' ? dx : -dx;
  return out > 0 && std::sqrt(dx * dx + dz * dz) <= DoorReach;
}

bool DrawsItsOwnWay(const SampleGameSources& sources, const BmapEventEntry& event) {
  const SampleTable* pev = FindSampleTable(sources, event.pevFile);
  if (pev == nullptr) return false;
  const std::optional<size_t> mesh = FindColumn(pev->source, "Mesh");
  const TableRow* row = FindPevRecord(*pev, event.recordId);
  return mesh && row != nullptr && !row->cells[*mesh].empty() && !row->cells[*mesh].front().empty();
}

}  // namespace

void CheckTownDoors(const SampleGameSources& sources, std::vector<std::string>& problems) {
  const Meshes meshes = Collect(sources);
  for (const SampleStatement& statement : CollectSampleStatements(sources)) {
    if (!IsTownMap(statement.map)) continue;
    const ManifestEntry* target = TargetMap(meshes, SceneChangeMap(statement), statement.map);
    if (target == nullptr || !IsRoomInterior(meshes, *target)) continue;
    const ManifestEntry& town = *meshes.maps.at(statement.map);
    const auto mesh = meshes.byName.find(town.Required("mesh"));
    for (const BmapEventEntry& event : MapEventEntries(town)) {
      if (event.entryValue != statement.object || DrawsItsOwnWay(sources, event)) continue;
      bool before = false;
      if (mesh != meshes.byName.end()) {
        for (const ManifestDoor& door : ManifestDoors(*mesh->second, "shapes")) {
          before = before || BeforeDoor(door, event.position[0], event.position[2]);
        }
      }
      if (before) continue;
      std::ostringstream at;
      at << event.position[0] << ", " << event.position[2];
      problems.push_back(statement.map + ", entry " + std::to_string(statement.object) + ", " + statement.pevFile +
                         " record " + std::to_string(statement.record) + ": " + statement.name + " leads into " +
                         target->name + " from " + at.str() + ", before no door that " + town.Required("mesh") +
                         " draws (" + Describe(town.place) + ")");
    }
  }
}

}  // namespace vorn_tools
