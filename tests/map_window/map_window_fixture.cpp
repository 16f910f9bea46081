/*
 * Gives each test the data a map window reads and builds the window from it. SetUp puts plain
 * one-colour textures into the device's files, and Build turns the test's rows and maps into an
 * archive, makes that archive the resource file systems and only then asks for a fresh window. Pad
 * plays single frames on the window pointer that Build sets, so Build has to come first.
 */
#include "map_window_fixture.h"

#include "Field/TFieldManager.h"
#include "Global/SharedServices.h"
#include "formats/pop_point_table_writer.h"
#include "formats/ptx_writer.h"
#include "support/mounted_archive.h"

namespace map_window_test {

using namespace vorn_tools;

void MapWindowTest::SetUp() {
  HeroTest::SetUp();
  // A fatal failure in the base set-up only returns from that function, so it is asked for here
  // before the device is used.
  if (HasFatalFailure()) return;
  device->files["pmini.ptx"] = MakePtxPack({MakeSolidPtxImage("p_a0_03", 0, 32, 32, 0x00A0A0A0),
                                            MakeSolidPtxImage("p_a0_00", 0, 32, 32, 0x00909090),
                                            MakeSolidPtxImage("p_b0_00", 0, 32, 32, 0x00808080)});
  device->files["town.ptx"] = MakePtxPack({MakeSolidPtxImage("town", 0, 64, 32, 0x0080A060)});
  device->files["twn00mini.ptx"] = MakePtxPack({MakeSolidPtxImage("twn00_00", 0, 128, 64, 0x0080A060)});
  device->files["image00.ptx"] = MakePtxPack({MakeSolidPtxImage("point02", 1, 16, 16, 0xFFFFFFFF),
                                              MakeSolidPtxImage("point03", 1, 8, 8, 0xFFFF0000),
                                              MakeSolidPtxImage("point04", 1, 8, 8, 0xFF00FF00),
                                              MakeSolidPtxImage("point05", 1, 8, 8, 0xFF0000FF),
                                              MakeSolidPtxImage("point06", 1, 8, 8, 0xFFFFFF00),
                                              MakeSolidPtxImage("point07", 1, 8, 8, 0xFFFFFFFF),
                                              MakeSolidPtxImage("point08", 1, 10, 10, 0xFFFF00FF)});
  device->files["image01.ptx"] = MakePtxPack({MakeSolidPtxImage("window03_256x32", 1, 256, 32, 0xFF202020)});
  ReleaseMapWindow();
}

void MapWindowTest::TearDown() {
  // The fixture does not own the window; the pointer is cleared first so that it never outlives
  // the release.
  window = nullptr;
  ReleaseMapWindow();
  HeroTest::TearDown();
}

TMapWindow& MapWindowTest::Build(const std::vector<MapRow>& rows, const std::vector<MapFile>& files) {
  std::vector<FieldTableRow> fields;
  for (const MapRow& r : rows) {
    FieldTableRow row;
    row.mapFile = r.map;
    row.column30 = r.title;
    row.mapPage = r.area;
    row.mapValue32 = r.page;
    row.mapValue33 = r.number;
    row.mapEntryFlag = r.windowFlag;
    row.mapValue35 = static_cast<uint32_t>(r.column);
    row.mapValue36 = static_cast<uint32_t>(r.row);
    fields.push_back(row);
  }
  vorn_test::ArchiveFiles archive = {{"Field.tbl", MakeFieldTable(fields)},
                                     {"Treasure.tbl", MakeTreasureTable({})},
                                     {"TreasureBox.tbl", MakeTreasureBoxTable({})},
                                     {"ExtraField.tbl", MakeExtraFieldTable({})},
                                     {"ExtraBoss.tbl", MakeExtraBossTable({})},
                                     {"PopPoint.tbl", MakePopPointTable({})}};
  for (const MapFile& f : files) {
    BmapMap map;
    // A row of cells counts only without a picture; with one, columns, rows and cells are ignored
    // and the file gets kind 0, a mesh name and the picture.
    if (f.picture.empty()) {
      map = MakeChipBmap("p", f.columns, f.rows, f.cells);
    } else {
      map.kind = 0;
      map.meshName = "town.msh";
      map.minimapTexture = f.picture;
    }
    archive.push_back({f.map, WriteBmap(map)});
  }
  // The counter gives a second Build in the same test its own archive name, maps1.cr after
  // maps0.cr.
  ResourceFileSystems = vorn_test::OpenArchiveFileSystems(dir, archive, "maps" + std::to_string(archives++) + ".cr");
  // The new file systems are already in place here, so what is built after these two resets reads
  // the new tables.
  ReleaseFieldManager();
  TMapWindow::Reset();
  window = GetMapWindow();
  return *window;
}

void MapWindowTest::Pad(uint32_t word, bool mapKey) {
  // The key is down for this one update and up again afterwards, so the next frame starts without
  // it.
  if (mapKey) SharedInput->SetKeyState(TMapWindow::MapKey, 0x80);
  Track(word);
  window->Update();
  if (mapKey) SharedInput->SetKeyState(TMapWindow::MapKey, 0);
}

}  // namespace map_window_test
