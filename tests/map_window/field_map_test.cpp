// The field maps: the minimap description of a map file, the chips, the cells
// a visit marks and the sprites a page draws.
#include <gtest/gtest.h>

#include <optional>

#include "Field/TFieldManager.h"
#include "MapManager/TFieldMapInfo.h"
#include "Global/SharedServices.h"
#include "map_window_fixture.h"
#include "support/mounted_archive.h"
#include "text_fixture.h"

namespace map_window_test {
namespace {

using vorn_tools::BmapCell;

// Writes small map files, has Build load them into the map window, and checks the chips, the
// visited cells and the sprites drawn. A map is reached through its page, the first index being
// the area number given to Build. The visited cells tie the parts together: RecordVisit marks them
// from the hero's position on the map named by Stand, and Draw reads them to choose what to show.
// Broken or absent map files have to end in an exception.
MapFile Dungeon(const std::string& map, uint32_t columns, uint32_t rows, std::vector<uint16_t> cells) {
  return {map, columns, rows, std::move(cells), ""};
}

// The cell's kind gives the letter part and its variant the two digits: (1, 3) becomes a0_03 and
// (5, 7) becomes b0_07. Cell 0 still gets a hidden chip, so a chip's index stays equal to its
// cell's index.
TEST_F(MapWindowTest, ChipsAreNamedByPrefixKindAndVariantAndEveryCellHasOne) {
  Build({{"d.bmap", 1, 0, 0}}, {Dungeon("d.bmap", 3, 1, {BmapCell(1, 3), 0, BmapCell(5, 7)})});
  auto& map = dynamic_cast<TDungeonFieldMap&>(window->GetPages().at(1).at(0)->GetFieldMap("d.bmap"));
  const auto& chips = map.GetChips();
  ASSERT_EQ(chips.size(), 3u);
  EXPECT_EQ(chips[0].texture.GetName(), "pmini.ptx/p_a0_03");
  EXPECT_EQ(chips[1].modeValue, vornSDK::DX8::SpriteModeHidden);
  EXPECT_EQ(chips[2].texture.GetTexture(), nullptr) << "no picture b0_07: never drawn";
  EXPECT_EQ(map.GetVisitedCells()->size(), 3u);
}

TEST_F(MapWindowTest, AVisitMarksTheHerosCellAndItsCornersInsideTheGrid) {
  Build({{"d.bmap", 1, 0, 0}}, {Dungeon("d.bmap", 3, 1, {BmapCell(1, 0), BmapCell(1, 0), BmapCell(1, 0)})});
  struct Case {
    float x;
    // Cells are 4 units wide with cell 0 centred on the origin. At 2.5 the hero is in cell 1 and a
    // corner reaches back into cell 0; at -1.9 the corner left of the grid is dropped; at -30
    // nothing is marked.
    std::vector<uint8_t> cells;
  } cases[] = {{-1.9f, {1, 0, 0}}, {2.5f, {1, 1, 0}}, {-30.0f, {0, 0, 0}}};
  for (const Case& c : cases) {
    TFieldMap& map = window->GetPages().at(1).at(0)->GetFieldMap("d.bmap");
    // Marks add up over visits, so they are cleared before each case.
    std::fill(map.GetVisitedCells()->begin(), map.GetVisitedCells()->end(), 0);
    hero->SetPosition({c.x, 0, 0});
    Stand("d.bmap");
    window->RecordVisit();
    EXPECT_EQ(*map.GetVisitedCells(), c.cells) << c.x;
  }
  EXPECT_TRUE(window->GetPages().at(1).at(0)->IsEntered());
}

TEST_F(MapWindowTest, VisitedCellsAreDrawnWhiteThenBlueAndTownsOfAreaZeroWhite) {
  Build({{"d.bmap", 1, 0, 0}, {"t.bmap", 0, 0, 0}, {"u.bmap", 2, 0, 0}},
        {Dungeon("d.bmap", 2, 1, {BmapCell(1, 0), BmapCell(5, 0)}), {"t.bmap", 0, 0, {}, "town.ptx/town"},
         {"u.bmap", 0, 0, {}, "twn00mini.ptx/twn00_00"}});
  TFieldMap& dungeon = window->GetPages().at(1).at(0)->GetFieldMap("d.bmap");
  (*dungeon.GetVisitedCells())[1] = 1;
  // Throws away quads queued earlier, so the counts below cover one Draw each.
  text_test::FlushAndRead();
  struct Case {
    uint8_t area;
    bool reveal;
    // One of the two dungeon cells is visited: it alone is drawn white and then blue. Revealing
    // adds the other in white only. The area 0 town gets no blue at all.
    size_t white, blue;
  } cases[] = {{1, false, 1, 1}, {1, true, 2, 1}, {0, false, 2, 0}};
  for (const Case& c : cases) {
    window->GetPages().at(c.area).at(0)->GetMaps().front()->Draw(0, 0, 1.0f, c.reveal);
    size_t white = 0, blue = 0;
    for (const auto& quad : text_test::FlushAndRead()) {
      if (quad.color == 0xFF0000FF) ++blue;
      if (quad.color == 0xFFFFFFFF) ++white;
    }
    EXPECT_EQ(white, c.white) << int(c.area) << c.reveal;
    EXPECT_EQ(blue, c.blue);
  }
  auto& large = dynamic_cast<TTownFieldMap&>(*window->GetPages().at(2).at(0)->GetMaps().front());
  EXPECT_TRUE(large.IsLarge());
  EXPECT_EQ(large.GetCellsWide(), 4u);
  EXPECT_EQ(large.GetVisitedCells()->size(), 8u);
  // With cells 4 units wide, x 5 falls in the second column of the first row, which is index 1.
  hero->SetPosition({5, 0, -1});
  Stand("u.bmap");
  window->RecordVisit();
  EXPECT_EQ((*large.GetVisitedCells())[1], 1) << "visits count cells of 4 units";
}

// At 60 the centred start would lie left of the screen, so it is held at 0.
TEST_F(MapWindowTest, TheTitleIsCentredAndNeverLeftOfTheScreen) {
  EXPECT_EQ(TFieldMapManager::TitleX(10), 98);
  EXPECT_EQ(TFieldMapManager::TitleX(60), 0);
}

// The towns above have a 0 x 0 grid as well, but they name a picture and do build.
TEST_F(MapWindowTest, AMapFileWithoutAGridStopsTheBuildNamingNothingLoaded) {
  EXPECT_THROW(Build({{"d.bmap", 1, 0, 0}}, {Dungeon("d.bmap", 0, 0, {})}), vornSDK::Common::CNullPointerException);
  EXPECT_THROW(Build({{"gone.bmap", 1, 0, 0}}, {}), vornSDK::Common::CException);
}

TEST_F(MapWindowTest, ACountPastTheEndOfAMapFileIsRefusedNamingTheFile) {
  // Counts that the bytes left cannot hold, one of them wrapping to 0 when
  // multiplied by its records' 28 bytes.
  struct Case {
    const char* what;
    // Each case falsifies one count. 0x40000000 x 28 is 7 x 2^32, which is 0 in 32 bits, so a size
    // check made on the 32-bit product would let it through.
    std::optional<uint32_t> events, placements;
  } cases[] = {{"events", 0xFFFFFFFFu, std::nullopt}, {"placements", std::nullopt, 0x40000000u}};
  for (const Case& c : cases) {
    vorn_tools::BmapMap map;
    map.kind = 0;
    map.meshName = "town.msh";
    map.eventCount = c.events;
    map.placementCount = c.placements;
    // A new archive name for each case, so the second does not write over the archive the first
    // one opened.
    ResourceFileSystems = vorn_test::OpenArchiveFileSystems(
        dir, {{"cut.bmap", vorn_tools::WriteBmap(map)}}, "cut" + std::to_string(archives++) + ".cr");
    try {
      TFieldMapInfo info("cut.bmap");
      // Reached only if the constructor did not throw.
      ADD_FAILURE() << c.what << ": read without complaint";
    } catch (const vornSDK::Common::CException& e) {
      EXPECT_NE(std::string(e.what()).find("cut.bmap"), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace map_window_test
