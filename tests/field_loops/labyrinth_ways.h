// A labyrinth floor's ways as the sample writes them, for walking it: its
// plan, the cells of a shortest way between two points along the middles of
// its ways, the exit the map's events made its way on, and the floor cleared
// of its monsters for a walk that is about its ways.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventStatement.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "sample_world/labyrinth_rock.h"
#include "sample_world/room_entries.h"
#include "sample_world/sample_game_writer.h"

namespace labyrinth_ways {

using Cell = vorn_tools::LabyrinthWayCell;
// A step of a walk: where to walk to, and whether the way turns there.
struct Step {
  float x = 0, z = 0;
  bool turns = false;
};
using Steps = std::vector<Step>;

// The floor's plan as the sample writes it: its mesh's area and ways.
struct Floor {
  vorn_tools::RoomPlan plan;
  vorn_tools::LabyrinthWays ways;

  float Cell() const { return (plan.x1 - plan.x0) / static_cast<float>(ways.front().size()); }
  labyrinth_ways::Cell CellOf(float x, float z) const {
    return {static_cast<int>((x - plan.x0) / Cell()), static_cast<int>((plan.z1 - z) / Cell())};
  }
  std::pair<float, float> Middle(labyrinth_ways::Cell c) const {
    return {plan.x0 + (static_cast<float>(c.first) + 0.5f) * Cell(),
            plan.z1 - (static_cast<float>(c.second) + 0.5f) * Cell()};
  }
  bool Way(labyrinth_ways::Cell c) const {
    return c.second >= 0 && c.second < static_cast<int>(ways.size()) && c.first >= 0 &&
           c.first < static_cast<int>(ways.front().size()) && ways[c.second][c.first] == '.';
  }
};

inline Floor FloorOf(const std::string& map) {
  // The labyrinth's floors are made as the sample is loaded: once.
  static const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  std::string mesh;
  std::map<std::string, const vorn_tools::ManifestEntry*> meshes;
  for (const auto& container : sources.manifest.containers) {
    for (const auto& entry : container.entries) {
      if (entry.kind == "map" && entry.name == map) mesh = entry.Required("mesh");
      if (entry.kind == "mesh") meshes[entry.name] = &entry;
    }
  }
  const auto found = meshes.find(mesh);
  if (found == meshes.end() || !found->second->Has("ways")) throw std::runtime_error(map + ": no labyrinth mesh");
  return {vorn_tools::ManifestRoomPlan(*found->second),
          vorn_tools::ParseLabyrinthWays(found->second->Required("ways"))};
}

// Where a walk through the cell keeps to the middle of its way: moved half a
// cell across toward the way beside it where the other side is stone, so
// that a way two cells wide is walked along its middle.
inline std::pair<float, float> AlongTheMiddle(const Floor& floor, labyrinth_ways::Cell c) {
  auto [x, z] = floor.Middle(c);
  const float half = floor.Cell() / 2;
  const bool west = floor.Way({c.first - 1, c.second}), east = floor.Way({c.first + 1, c.second});
  const bool north = floor.Way({c.first, c.second - 1}), south = floor.Way({c.first, c.second + 1});
  if (west != east) x += east ? half : -half;
  if (north != south) z += north ? half : -half;
  return {x, z};
}

// Every cell of a shortest way from one cell to the other, the last one the
// goal's: short steps, so that walking with the pad's eight directions keeps
// off the stone.
inline Steps WayBetween(const Floor& floor, Cell from, Cell to) {
  const std::vector<Cell> cells = vorn_tools::LabyrinthWay(floor.ways, from, to);
  if (cells.empty()) return {};
  Steps steps;
  for (size_t k = 1; k < cells.size(); ++k) {
    const bool last = k + 1 == cells.size();
    const bool turns = !last && (cells[k + 1].first - cells[k].first != cells[k].first - cells[k - 1].first ||
                                 cells[k + 1].second - cells[k].second != cells[k].second - cells[k - 1].second);
    const auto [x, z] = AlongTheMiddle(floor, cells[k]);
    steps.push_back({x, z, turns});
  }
  return steps;
}

// The exit whose statements go on to the next floor.
inline TEventObject* WayOn() {
  for (const uint32_t number : {1u, 2u, 3u}) {
    TEventObject* exit = GetEventManager()->GetEventObject(number);
    if (exit == nullptr) continue;
    for (const TEventStatement& statement : exit->GetEventStatements()) {
      if (statement.scriptName == "ExtraMapChange") return exit;
    }
  }
  return nullptr;
}

// The floor's monsters gone and its pop points off: they move by the game's
// clock-seeded draws, and would knock a walker off his way at random.
inline void ClearOfMonsters() {
  TFieldObjectManager& objects = *GetFieldManager()->GetObjectManager();
  for (const auto& [placement, point] : objects.GetPopPoints()) objects.DisablePopPoint(placement);
  const TFieldObjectManager::CharacterMap monsters = objects.GetCharacters();
  for (const auto& [id, monster] : monsters) monster->Terminate();
  objects.GetCharacters().clear();
}

}  // namespace labyrinth_ways
