// The labyrinth's one manifest line: it gives every floor of its range but
// those it leaves out a mesh of the room kit with the floor's maze, its
// minimap and its map with the arrivals and the events of the floor, each
// naming the line; a line that cannot be made is refused with its place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "sample_fixture.h"
#include "sample_world/labyrinth_maze.h"
#include "sample_world/sample_world.h"

using sample_data_test::Replaced;
using sample_data_test::SampleFolder;

namespace {

const std::string kLine =
    "[archive main.cr]\n"
    "motions walk.ani frames=40,20,30 keys=\"2:Translation:0-29:0,0,-0.1\"\n"
    "labyrinth m%02d.bmap floors=3-6 except=5 mesh=m%02d.msh minimap=mini.ptx/m%02d minimapbackground=#080808 "
    "texture=t.ptx/stone tile=0.4 walker=walk.ani:2 looks=\"#101010,#202020;#303030,#404040\" trim=#000000 arch=#505050 doorway=#ffffff "
    "background=#000000 fog=1,2,#000000\n";

// Only the manifest is written, so the result is the text of the fault found in loading it.
std::string Loaded(const std::string& manifest) {
  SampleFolder sample;
  sample.Write("game.manifest", std::u8string(manifest.begin(), manifest.end()));
  return sample.LoadError();
}

TEST(LabyrinthFloors, OneLineGivesEachFloorItsMeshMinimapAndMap) {
  SampleFolder sample;
  sample.Write("game.manifest", std::u8string(kLine.begin(), kLine.end()));
  const vorn_tools::SampleGameSources sources = sample.Load();
  std::map<std::string, const vorn_tools::ManifestEntry*> entries;
  // Entries are keyed by kind and name, as in "mesh m03.msh", because one floor has entries of
  // several kinds. The pointers lead into sources, which has to outlive the map.
  for (const auto& entry : sources.manifest.containers.front().entries) entries[entry.kind + " " + entry.name] = &entry;
  // Floor 5 is left out by except=, and 2 and 7 lie just outside either end of the range.
  for (const char* left : {"map m05.bmap", "mesh m05.msh", "map m02.bmap", "map m07.bmap"}) {
    EXPECT_EQ(entries.count(left), 0u) << left;
  }
  for (const int floor : {3, 4, 6}) {
    // The names are padded to two digits as %02d does: floor 3 becomes "03".
    const std::string n = (floor < 10 ? "0" : "") + std::to_string(floor);
    SCOPED_TRACE("floor " + n);
    // These three assertions come first because operator[] below would add a null pointer for a
    // missing key, and it would then be dereferenced.
    ASSERT_EQ(entries.count("mesh m" + n + ".msh"), 1u);
    ASSERT_EQ(entries.count("texture mini.ptx/m" + n), 1u);
    ASSERT_EQ(entries.count("map m" + n + ".bmap"), 1u);
    const vorn_tools::ManifestEntry& mesh = *entries["mesh m" + n + ".msh"];
    const vorn_tools::ManifestEntry& map = *entries["map m" + n + ".bmap"];
    EXPECT_EQ(mesh.place.line, 3) << "named by the line";
    EXPECT_EQ(mesh.Option("shape", ""), "place");
    // The look follows the floor's number, not its place among the floors made: floor 3 is made
    // first but takes the second look, #303030, while 4 and 6 take the first.
    EXPECT_EQ(mesh.Option("floor", ""), floor % 2 == 0 ? "#101010" : "#303030") << "the looks in turn";
    EXPECT_EQ(mesh.Option("tile", ""), "0.4");
    // The maze is made again here with the step 0.1 written out, so the comparison fails if the
    // line's walker gave another step and thereby another maze.
    const vorn_tools::LabyrinthMaze maze =
        vorn_tools::MakeLabyrinthMaze(static_cast<uint32_t>(floor), vorn_tools::LabyrinthWalkLimit(floor, 0.1f));
    std::string ways;
    // The rows are joined by '/' with none at the end, the form in which the mesh option holds
    // them.
    for (const std::string& row : maze.ways) ways += (ways.empty() ? "" : "/") + row;
    EXPECT_EQ(mesh.Option("ways", ""), ways) << "the floor's own maze, at the walker's step";
    EXPECT_EQ(entries["texture mini.ptx/m" + n]->Option("plan", ""), "m" + n + ".msh");
    EXPECT_EQ(entries["texture mini.ptx/m" + n]->Option("background", ""), "#080808");
    EXPECT_EQ(map.Option("mesh", ""), "m" + n + ".msh");
    EXPECT_EQ(map.Option("minimap", ""), "mini.ptx/m" + n);
    EXPECT_EQ(vorn_tools::MapPlacementIds(map), (std::vector<uint32_t>{0, 1, 2}));
    std::vector<std::string> events;
    // Each event is flattened to value:file:record, so that one list shows both the numbering and
    // the order.
    for (const auto& event : vorn_tools::MapEventEntries(map)) {
      events.push_back(std::to_string(event.entryValue) + ":" + event.pevFile + ":" + std::to_string(event.recordId));
    }
    // The order counts as well as the content. Map changes and pop points each use records 1 to 3,
    // while both treasure points share record 1.
    EXPECT_THAT(events,
                testing::ElementsAre("1:ExtraMapChange.pev:1", "2:ExtraMapChange.pev:2", "3:ExtraMapChange.pev:3",
                                     "80:ExtraPopPoint.pev:1", "81:ExtraPopPoint.pev:2", "82:ExtraPopPoint.pev:3",
                                     "70:TreasurePoint.pev:1", "71:TreasurePoint.pev:1"));
  }
  // The line as read, each floor it made with its number and its entries.
  ASSERT_EQ(sources.labyrinths.size(), 1u);
  const vorn_tools::LabyrinthLine& line = sources.labyrinths.front();
  EXPECT_EQ(line.place.line, 3);
  EXPECT_EQ(line.walker, "walk.ani:2");
  EXPECT_EQ(line.others, (std::set<uint32_t>{5}));
  std::vector<std::string> made;
  for (const vorn_tools::LabyrinthFloorEntries& floor : line.floors) {
    made.push_back(std::to_string(floor.floor) + " " + floor.map + " " + floor.mesh + " " + floor.minimap);
  }
  EXPECT_THAT(made, testing::ElementsAre("3 m03.bmap m03.msh mini.ptx/m03", "4 m04.bmap m04.msh mini.ptx/m04",
                                         "6 m06.bmap m06.msh mini.ptx/m06"));
  // Holds goes by the range and the name's form: m05.bmap belongs to the line although its floor
  // is left out, while m3.bmap does not, for want of the leading zero.
  for (const char* map : {"m03.bmap", "m05.bmap", "m06.bmap"}) EXPECT_TRUE(line.Holds(map)) << map;
  for (const char* map : {"m02.bmap", "m07.bmap", "m3.bmap"}) EXPECT_FALSE(line.Holds(map)) << map;
}

// Each case changes one piece of the good line, so the fault reported can only come from that
// change. Motion 1 exists but has no Translation key, which leaves no step to measure, and
// except=3,4,5,6 takes away the whole range.
TEST(LabyrinthFloors, ALineThatCannotBeMadeIsRefusedWithItsPlace) {
  struct Case {
    std::string from, to, says;
  } cases[] = {
      {"mesh=m%02d.msh", "mesh=m.msh", "sample/game.manifest:3: m%02d.bmap: mesh= \"m.msh\" holds no %02d"},
      {"labyrinth m%02d.bmap", "labyrinth m.bmap", "sample/game.manifest:3: m.bmap: map= \"m.bmap\" holds no %02d"},
      {"walker=walk.ani:2", "walker=walk.ani:two", "walker: \"two\" is not a whole number"},
      {" tile=0.4", "", "the option tile= is missing"},
      {"walker=walk.ani:2", "walker=run.ani:2", "walker=run.ani:2: no motions entry run.ani"},
      {"walker=walk.ani:2", "walker=walk.ani:1", "motion 1 of walk.ani has no Translation key"},
      {"floors=3-6", "floors=3", "floors= is <first>-<last>"},
      {"except=5", "except=3,4,5,6", "floors= leaves no floor"},
      {"looks=\"#101010,#202020;", "looks=\"#101010;", "looks: \"#101010\" is not #floor,#wall"},
      {"mesh=m%02d.msh", "mesh=m%02d.msh shade=#000000", "unknown option shade="},
      {"[archive main.cr]", "[main]", "a labyrinth's floors go into an [archive]"},
      // A hero too slow to reach any exit within the first floors' walk.
      {"0,0,-0.1", "0,0,-0.001", "m%02d.bmap: labyrinth floor 3: no maze of 4 x 4 squares"},
  };
  for (const Case& c : cases) {
    const std::string error = Loaded(Replaced(kLine, c.from, c.to));
    EXPECT_THAT(error, testing::HasSubstr(c.says)) << c.to;
    // Several of the expected texts hold only the message, so the place at the front is checked
    // apart from them.
    EXPECT_THAT(error, testing::StartsWith("sample/game.manifest:")) << c.to;
  }
}

}  // namespace
