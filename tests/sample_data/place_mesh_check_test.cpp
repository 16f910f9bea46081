// The check that every place is its own: an interior, a story map or a
// dungeon floor drawn with a town's mesh is refused, naming the map and the
// town whose mesh it borrows; the towns themselves (the story's, and the
// first town as a new and a loaded game enter it) and places of their own
// pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_checks/place_mesh_check.h"
#include "sample_fixture.h"

using sample_data_test::SampleFolder;

namespace {

std::vector<std::string> Check(const std::string& maps) {
  SampleFolder sample;
  const std::string manifest = "[archive main.cr]\n" + maps;
  sample.Write("game.manifest", std::u8string(manifest.begin(), manifest.end()));
  std::vector<std::string> problems;
  vorn_tools::CheckPlaceMeshes(sample.Load(), problems);
  return problems;
}

TEST(PlaceMeshCheck, AnInteriorAStoryMapOrADungeonFloorOnATownsMeshIsRefusedAndOwnPlacesPass) {
  const std::string towns = "map twn00f_00_00a.bmap mesh=town.msh\nmap id_00.bmap mesh=first.msh\n"
                            "map hus00f_07_00.bmap mesh=first.msh\n";
  struct Case {
    std::string map;
    std::vector<std::string> refused;  // what the problem says of it, nothing when it passes
  } cases[] = {
      {"map hus00f_01_00.bmap mesh=town.msh",
       {"hus00f_01_00.bmap: an interior drawn with the town's mesh town.msh (of twn00f_00_00a.bmap)"}},
      {"map hus00f_05_00.bmap mesh=first.msh",
       {"hus00f_05_00.bmap: an interior drawn with the town's mesh first.msh (of id_00.bmap)"}},
      {"map id_07.bmap mesh=town.msh", {"id_07.bmap: a story map drawn with the town's mesh town.msh"}},
      {"map dream_00.bmap mesh=first.msh", {"dream_00.bmap: a story map drawn with the town's mesh first.msh"}},
      {"map dun01_01_00.bmap mesh=town.msh",
       {"dun01_01_00.bmap: a dungeon floor drawn with the town's mesh town.msh (of twn00f_00_00a.bmap)"}},
      {"map dun05_07_00.bmap mesh=first.msh", {"dun05_07_00.bmap: a dungeon floor drawn with the town's mesh first.msh"}},
      {"map dun05_07_00.bmap mesh=maze.msh", {}},
      {"map hus00f_01_00.bmap mesh=tavern.msh", {}},
      {"map id_07.bmap mesh=darktavern.msh", {}},
      {"map twn00f_00_00b.bmap mesh=town.msh", {}},
  };
  EXPECT_THAT(Check(towns), testing::IsEmpty()) << "the towns on their own meshes";
  for (const Case& c : cases) {
    const std::vector<std::string> problems = Check(towns + c.map + "\n");
    ASSERT_EQ(problems.size(), c.refused.size()) << c.map;
    for (size_t k = 0; k < problems.size(); ++k) {
      EXPECT_THAT(problems[k], testing::HasSubstr(c.refused[k])) << c.map;
      EXPECT_THAT(problems[k], testing::HasSubstr("game.manifest:5")) << "where the map is written";
    }
  }
}

}  // namespace
