// The check of the dungeon floors: a map change onto a labyrinth floor from
// any map but the barn room, a placement or event object of a labyrinth
// floor off its ways, a pop point whose box reaches into the rock, a floor
// without pop points or box spots, a floor whose ways repeat another's and
// one whose exit lies beyond its walk from an arrival are refused, each
// naming the map; the sample's own floors pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_checks/dungeon_floor_check.h"
#include "sample_fixture.h"

using sample_data_test::Replaced;
using sample_data_test::Utf8;

namespace {

// A town, the barn room, a well floor and floor 7 of a labyrinth (3 x 3
// cells of 4 units, x 20..32, z -32..-20, rock in the middle), with a pop
// point of 2 x 2 in its south-west corner and a box spot in its north-east;
// its exit 2 16 units' walk from its arrival, which the hero's step of 0.1 a
// frame takes in 160 of the floor's 8400 frames. Floor 8, when it is there,
// is another of the same line, and floor 49 the boss room another line makes.
const std::string kPlaces = R"(
[archive main.cr]
motions bt00.ani frames=40,20,30 keys="2:Translation:0-29:0,0,-0.1"
map twn00f_00_00a.bmap mesh=town.msh
map dun05_ext00.bmap mesh=barn.msh events="1:ways.pev:1:0,0,0"
map dun01_01_00.bmap mesh=well.msh events="5:ways.pev:3:0,0,0"
mesh maze.msh shape=place area=20,-32,32,-20 ways=".../.#./..."
map dun05_07_00.bmap mesh=maze.msh placements="0:22,0,-22:0,0,1" events="1:ways.pev:2:30,0,-30;2:ExtraMapChange.pev:1:30,0,-30;80:ExtraPopPoint.pev:1:22,0,-30:0,0,1:2,0,2;70:TreasurePoint.pev:1:30,0,-22"
pev ways.pev
)";

// Records 1 and 2 change the map onto labyrinth floors, 3 onto the barn room.
const std::string kWays = "Id:u32\tName:text\tEvent:text\n"
                          "1\tdown\tMapChange:dun05_00_00.bmap:0\n"
                          "2\ton\tExtraMapChange\n"
                          "3\tbarn\tMapChange:dun05_ext00.bmap:0\n"
                          "4\tstray\tMapChange:dun05_00_00.bmap:0\n";

// The labyrinth line of the floors, as the expander records what it made: its
// floors 7 and (when its map is there) 8, its boss room left to another line.
vorn_tools::LabyrinthLine Line(const vorn_tools::SampleGameSources& sources) {
  vorn_tools::LabyrinthLine line;
  line.maps = "dun05_%02d_00.bmap";
  line.first = 0;
  line.last = 59;
  line.others = {49};
  line.walker = "bt00.ani:2";
  line.floors = {{7, "dun05_07_00.bmap", "maze.msh", ""}};
  for (const auto& entry : sources.manifest.containers.front().entries) {
    if (entry.name == "dun05_08_00.bmap") line.floors.push_back({8, entry.name, "maze8.msh", ""});
  }
  return line;
}

std::vector<std::string> Check(const std::string& manifest) {
  return sample_data_test::RefusalsOf(
      [](vorn_tools::SampleGameSources sources, std::vector<std::string>& problems) {
        sources.labyrinths.push_back(Line(sources));
        vorn_tools::CheckDungeonFloors(sources, problems);
      },
      manifest, kWays);
}

TEST(DungeonFloorCheck, StrayWaysInAndSpotsInTheRockAreRefused) {
  struct Case {
    std::string from, to;
    std::string refused;  // what the one problem says, empty when the places pass
  } cases[] = {
      {"", "", ""},
      {"5:ways.pev:3:", "5:ways.pev:4:",
       "dun01_01_00.bmap, entry 5, ways.pev record 4: MapChange leads onto dun05_00_00.bmap, a floor of the "
       "labyrinth, which only the barn room dun05_ext00.bmap leads to"},
      {"0:22,0,-22:", "0:26,0,-26:", "dun05_07_00.bmap: placement 0 at 26, -26 is not on a way of maze.msh"},
      {"0:22,0,-22:", "0:20.2,0,-22:", "dun05_07_00.bmap: placement 0 at 20.2, -22 is not on a way of maze.msh"},
      {"1:ways.pev:2:30,0,-30", "1:ways.pev:2:25,0,-27", "dun05_07_00.bmap: event object 1 at 25, -27 is not on"},
      {"1:22,0,-30:0,0,1:2,0,2", "1:26,0,-26:0,0,1:2,0,2",
       "dun05_07_00.bmap: event object 80 at 26, -26 is not on a way of maze.msh"},
      {"1:22,0,-30:0,0,1:2,0,2", "1:22,0,-30:0,0,1:4,0,2",
       "dun05_07_00.bmap: the box of pop point 80 (4 x 2) reaches off the ways of maze.msh"},
      {"1:22,0,-30:0,0,1:2,0,2", "1:21,0,-30:0,0,1:2,0,2", "the box of pop point 80 (2 x 2) reaches off"},
      {"1:30,0,-22\"", "1:26,0,-26\"", "dun05_07_00.bmap: event object 70 at 26, -26 is not on a way of maze.msh"},
      {";80:ExtraPopPoint.pev:1:22,0,-30:0,0,1:2,0,2", "",
       "dun05_07_00.bmap: a floor of the labyrinth without a pop point of ExtraPopPoint.pev"},
      {";70:TreasurePoint.pev:1:30,0,-22", "",
       "dun05_07_00.bmap: a floor of the labyrinth without a spot of TreasurePoint.pev for its boxes"},
      // An eighth of the first floors' time at a step of 0.001 is a walk of 1.05.
      {"0,0,-0.1", "0,0,-0.001",
       "dun05_07_00.bmap: from placement 0 to exit 2 the walk is 16 units, beyond the 1.05 that 0.125 of the "
       "floor's 8400 frames at 0.001 a frame allow"},
      {"ways=\".../.#./...\"", "ways=\".#./.##/.#.\"", "dun05_07_00.bmap: from placement 0 to exit 2 no way leads"},
      {"pev ways.pev", "mesh maze8.msh shape=place area=20,-32,32,-20 ways=\".../.#./...\"\n"
                       "map dun05_08_00.bmap mesh=maze8.msh placements=\"0:22,0,-22:0,0,1\" "
                       "events=\"80:ExtraPopPoint.pev:1:22,0,-30:0,0,1:2,0,2;70:TreasurePoint.pev:1:30,0,-22\"\n"
                       "pev ways.pev",
       "dun05_08_00.bmap: its ways repeat those of dun05_07_00.bmap"},
      // The boss room needs spots for its boxes, not pop points of its own.
      {"pev ways.pev", "map dun05_49_00.bmap mesh=boss.msh\npev ways.pev",
       "dun05_49_00.bmap: a floor of the labyrinth without a spot of TreasurePoint.pev for its boxes"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> problems = Check(Replaced(kPlaces, c.from, c.to));
    if (c.refused.empty()) {
      EXPECT_THAT(problems, testing::IsEmpty());
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.to << ": " << testing::PrintToString(problems);
    EXPECT_THAT(problems[0], testing::HasSubstr(c.refused)) << c.to;
  }
}

TEST(DungeonFloorCheck, TheSamplesFloorsAreTheirOwnPlacesReachedOnlyThroughTheBarnRoom) {
  std::vector<std::string> problems;
  vorn_tools::CheckDungeonFloors(vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST), problems);
  EXPECT_THAT(problems, testing::IsEmpty());
}

TEST(DungeonFloorCheck, TheLabyrinthsFloorsAreTheNumberedOnesOfItsLine) {
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  for (const char* map : {"dun05_00_00.bmap", "dun05_49_00.bmap", "dun05_59_00.bmap"}) {
    EXPECT_TRUE(vorn_tools::IsLabyrinthFloor(sources, map)) << map;
  }
  for (const char* map : {"dun05_ext00.bmap", "dun01_01_00.bmap", "dun05_00_01.bmap", "dun05_5_00.bmap",
                          "dun05_60_00.bmap"}) {
    EXPECT_FALSE(vorn_tools::IsLabyrinthFloor(sources, map)) << map;
  }
}

}  // namespace
