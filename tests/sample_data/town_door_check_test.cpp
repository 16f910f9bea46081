// The check of the towns' ways indoors: a town's event that changes the map
// into an interior of the room kit is refused unless it stands within reach
// before a door its town's mesh draws, or draws a gate of its own; ways onto
// other places pass wherever they stand, and so do the sample's towns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_checks/town_door_check.h"
#include "sample_fixture.h"

using sample_data_test::Replaced;

namespace {

// A town with one house (x -2..2, z -8..-4) whose north face has a door at
// x 0, an interior of the room kit entered by its base name and a well floor.
const std::string kPlaces = R"(
[archive main.cr]
mesh town.msh shape=solid shapes="box size=16,0.1,16 at=0,-0.05,-4; box size=4,2.4,4 at=0,1.2,-6; door at=0,0,-4 facing=n"
mesh room.msh shape=place area=0,-4,4,0 doors="s 2"
map twn00f_00_00a.bmap mesh=town.msh events="1:ways.pev:1:0,0,-3.1"
map hus00f_01_00a.bmap mesh=room.msh placements="0:2,0,-2:0,0,1"
map dun01_01_00.bmap mesh=well.msh placements="0:2,0,-2:0,0,1"
pev ways.pev
)";

// Record 1 leads indoors, 2 down the well, 3 indoors through a gate it draws.
const std::string kWays = "Id:u32\tName:text\tMesh:text\tEvent:text\n"
                          "1\tin\t\tTownChange:hus00f_01_00.bmap:0\n"
                          "2\tdown\t\tMapChange:dun01_01_00.bmap:0\n"
                          "3\tgate\tgate00.msh\tTownChange:hus00f_01_00.bmap:0\n";

std::vector<std::string> Check(const std::string& manifest) {
  return sample_data_test::RefusalsOf(vorn_tools::CheckTownDoors, manifest, kWays);
}

TEST(TownDoorCheck, AWayIndoorsOffTheStreetBeforeItsDoorIsRefused) {
  const std::string refused =
      "twn00f_00_00a.bmap, entry 1, ways.pev record 1: TownChange leads into hus00f_01_00a.bmap from ";
  struct Case {
    std::string from, to;
    std::string refused;  // what the one problem says, empty when the town passes
  } cases[] = {
      {"", "", ""},
      {"1:ways.pev:1:0,0,-3.1", "1:ways.pev:1:1,0,-3.2", ""},
      {"1:ways.pev:1:0,0,-3.1", "1:ways.pev:1:0,0,-1.5", refused + "0, -1.5, before no door that town.msh draws"},
      {"1:ways.pev:1:0,0,-3.1", "1:ways.pev:1:4,0,-6", refused + "4, -6, before no door"},
      {"1:ways.pev:1:0,0,-3.1", "1:ways.pev:1:0,0,-4.5", refused + "0, -4.5, before no door"},
      {"facing=n", "facing=s", refused + "0, -3.1, before no door"},
      {"; door at=0,0,-4 facing=n", "", refused + "0, -3.1, before no door"},
      {"1:ways.pev:1:0,0,-3.1", "1:ways.pev:2:0,0,2", ""},
      {"1:ways.pev:1:0,0,-3.1", "1:ways.pev:3:6,0,2", ""},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> problems = Check(Replaced(kPlaces, c.from, c.to));
    if (c.refused.empty()) {
      EXPECT_THAT(problems, testing::IsEmpty()) << c.to;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.to << ": " << testing::PrintToString(problems);
    EXPECT_THAT(problems[0], testing::HasSubstr(c.refused)) << c.to;
    EXPECT_THAT(problems[0], testing::HasSubstr("game.manifest:5")) << "where the town is written";
  }
}

TEST(TownDoorCheck, TheSamplesTownsAreEnteredAtTheirDoors) {
  std::vector<std::string> problems;
  vorn_tools::CheckTownDoors(vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST), problems);
  EXPECT_THAT(problems, testing::IsEmpty());
}

}  // namespace
