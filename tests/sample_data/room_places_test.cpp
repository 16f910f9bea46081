// Every map drawn with a place of the room kit keeps its people and points
// inside the room: each placement and event point stands on the floor, clear
// of the walls and of the furniture the body form holds (a figure there would
// stand in a wall, a trigger there could never be reached), and each way out
// into another place stands before one of the room's doors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sample_world/room_entries.h"
#include "sample_world/sample_solids.h"
#include "sample_world/sample_game_writer.h"
#include "sample_world/sample_world.h"
#include "sample_world/table_source.h"

namespace {

using vorn_tools::ManifestEntry;
using vorn_tools::RoomPlan;
using vorn_tools::Solid;

// A figure's radius: a point closer than this to a solid's side is inside it.
constexpr float Clearance = 0.35f;
// A way out's trigger stands at most this far from the middle of its door.
constexpr float BeforeTheDoor = 2.0f;

struct Point {
  float x, z;
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// The placements of a map entry: their ids and where they stand.
std::vector<std::pair<std::string, Point>> Placements(const ManifestEntry& map) {
  std::vector<std::pair<std::string, Point>> points;
  for (const std::string& item : Split(map.Option("placements", ""), ';')) {
    const std::vector<std::string> fields = Split(item, ':');
    const std::vector<std::string> at = Split(fields.at(1), ',');
    points.push_back({"placement " + fields[0], {std::strtof(at[0].c_str(), nullptr), std::strtof(at[2].c_str(), nullptr)}});
  }
  return points;
}

// The statements of the event's record (its Event column).
std::string EventText(const vorn_tools::SampleGameSources& sources, const vorn_tools::BmapEventEntry& event) {
  const vorn_tools::SampleTable* pev = vorn_tools::FindSampleTable(sources, event.pevFile);
  if (pev == nullptr) return "";
  const std::optional<size_t> column = vorn_tools::FindColumn(pev->source, "Event");
  for (const vorn_tools::TableRow& row : pev->source.rows) {
    if (column && std::strtoul(row.cells[0][0].c_str(), nullptr, 0) == event.recordId) return row.cells[*column][0];
  }
  return "";
}

Point DoorPoint(const RoomPlan& plan, const vorn_tools::RoomDoor& door) {
  if (door.side == 'n' || door.side == 's') return {door.along, door.side == 's' ? plan.z0 : plan.z1};
  return {door.side == 'w' ? plan.x0 : plan.x1, door.along};
}

TEST(RoomPlaces, EveryPointOfARoomStandsOnItsFloorClearOfItsFurnitureAndEveryWayOutBeforeADoor) {
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  const std::map<std::string, vorn_tools::RoomPlace> places = vorn_tools::RoomPlaces(sources.manifest);
  ASSERT_GE(places.size(), 11u);
  size_t maps = 0, waysOut = 0;
  for (const auto& container : sources.manifest.containers) {
    for (const auto& map : container.entries) {
      if (map.kind != "map" || !places.count(map.Option("mesh", ""))) continue;
      ++maps;
      const vorn_tools::RoomPlace& place = places.at(map.Option("mesh", ""));
      const RoomPlan plan = vorn_tools::ManifestRoomPlan(*place.picture);
      std::vector<Solid> furniture = vorn_tools::ManifestSolids(*place.body, "shapes");
      furniture.erase(furniture.begin(), furniture.begin() + 5);  // the floor and the four walls
      std::vector<std::pair<std::string, Point>> points = Placements(map);
      for (const vorn_tools::BmapEventEntry& event : vorn_tools::MapEventEntries(map)) {
        const Point at{event.position[0], event.position[2]};
        points.push_back({"event " + std::to_string(event.entryValue), at});
        if (EventText(sources, event).find("TownChange:") == std::string::npos) continue;
        ++waysOut;
        float nearest = 1e9f;
        for (const vorn_tools::RoomDoor& door : plan.doors) {
          const Point middle = DoorPoint(plan, door);
          nearest = std::min(nearest, std::hypot(at.x - middle.x, at.z - middle.z));
        }
        EXPECT_LE(nearest, BeforeTheDoor) << map.name << ": the way out, event " << event.entryValue << " at ("
                                          << at.x << ", " << at.z << "), stands before no door";
      }
      for (const auto& [what, at] : points) {
        EXPECT_TRUE(at.x > plan.x0 + Clearance && at.x < plan.x1 - Clearance && at.z > plan.z0 + Clearance &&
                    at.z < plan.z1 - Clearance)
            << map.name << " " << what << " at (" << at.x << ", " << at.z << ") is not on the room's floor";
        for (const Solid& solid : furniture) {
          EXPECT_FALSE(vorn_tools::ReachesInto(solid, at.x, at.z, Clearance)) << map.name << " " << what << " at (" << at.x << ", " << at.z
                                            << ") stands in the furniture at (" << solid.at[0] << ", "
                                            << solid.at[2] << ")";
        }
      }
    }
  }
  EXPECT_GE(maps, 31u) << "the interiors and the story's rooms";
  EXPECT_GE(waysOut, 10u);
}

}  // namespace
