// The map window's world on the hero fixture: field tables whose rows each
// test lists, map files written for them (chip maps of the chip set "p",
// town maps with a picture of 64 x 32 texels, or 128 x 64 for the main town),
// the chip, picture and window textures, and a fresh map window built from
// them. The window is released after every test.
#pragma once

#include <string>
#include <vector>

#include "Field/TFieldManager.h"
#include "MapManager/TMapWindow.h"
#include "formats/bmap_writer.h"
#include "formats/field_table_writer.h"
#include "hero_fixture.h"
#include "support/temp_dir.h"

namespace map_window_test {

struct MapRow {
  std::string map;
  uint8_t area;
  uint8_t page;
  uint8_t number;
  uint8_t windowFlag = 1;
  int32_t column = 0;
  int32_t row = 0;
  std::string title = "地図";
};

// A chip map of the cells (columns x rows), or a town map of the picture.
struct MapFile {
  std::string map;
  uint32_t columns = 0;
  uint32_t rows = 0;
  std::vector<uint16_t> cells;
  std::string picture;  // a town map when set
};

class MapWindowTest : public hero_test::HeroTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Installs the tables and files and builds the window.
  TMapWindow& Build(const std::vector<MapRow>& rows, const std::vector<MapFile>& files);
  // Makes the map the current field (as entering it does).
  void Stand(const std::string& map) { GetFieldManager()->SetCurrentMap(map); }
  // One frame of the pad for the window: the word and the key F1.
  void Pad(uint32_t word, bool mapKey = false);

  vorn_test::TempDir dir;
  int archives = 0;
  TMapWindow* window = nullptr;
};

}  // namespace map_window_test
