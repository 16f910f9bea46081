// Loading a map on the recording device from an archive of map files, chip
// meshes, minimap pictures and the field table: view distance and fog, the
// chip assembly with its file reads, the minimap, the draw cells and the
// placements.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "Common/vornException.h"
#include "Field/TFieldManager.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"
#include "Map/TIMap.h"
#include "collision/collision_fixtures.h"
#include "formats/bmap_writer.h"
#include "formats/crfs_writer.h"
#include "formats/field_table_writer.h"
#include "formats/pop_point_table_writer.h"
#include "formats/msh_writer.h"
#include "formats/pev_writer.h"
#include "sample_world/sample_draw_cells.h"
#include "sample_world/sample_game_writer.h"
#include "formats/ptx_writer.h"
#include "mesh_fixture.h"
#include "support/counting_file_system.h"
#include "support/exception_text.h"
#include "support/mounted_archive.h"

namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;
using ::testing::HasSubstr;
using vorn_tools::BmapCell;
using vorn_tools::BmapMap;
using vorn_tools::Bytes;

// A 4 x 4 floor piece over x 0..4 and z -4..0 at height y (a chip's square
// before it is placed).
vorn_tools::MshMesh Floor(float y, const std::string& subset = "OPAQUE", const std::string& texture = "") {
  // The tests give each purpose its own height, so a ray tells which file was loaded: 0 for the
  // "0_" mesh, 1 for "1_", 2 for "2_" and, in the chip tests, 3 for the picture without prefix.
  return vorn_tools::MakeFloorMsh("floor", subset, texture, 0, -4, 4, 0, y);
}

using vorn_test::CountingFileSystem;

// A test mounts its files first and loads maps afterwards, since loading reads through the mounted
// file systems and the field manager. The camera, the view setting and the device's fog are shared
// by all maps of a test, so a later load can overwrite what an earlier one set.
class MapLoadTest : public meshes_test::MeshTest {
 protected:
  void SetUp() override {
    MeshTest::SetUp();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    scene = CreateFrame("Scene", identity);
    cameraNode = CreateFrame("Camera", identity);
    target = CreateFrame("Target", identity);
    // The scene's matrix is the identity, so the target's local translation is also its place in
    // the world; the draw cell test moves it that way.
    scene->AddChild(target);
    // The view setting and the fog outlive the fixture, and the tests and map loads change them;
    // they are kept here for TearDown to put back.
    savedView = View;
    savedFog = {D3D().fogEnabled, D3D().fogColor, D3D().fogStart, D3D().fogEnd};
  }
  void TearDown() override {
    ReleaseFieldManager();
    // An empty manager takes the place of the mounted one, so the next test cannot find this
    // test's files by accident.
    ResourceFileSystems = VTL::smart_ptr<Utility::CFileSystemManager>(new Utility::CFileSystemManager);
    View = savedView;
    D3D().fogEnabled = savedFog.enabled;
    D3D().fogColor = savedFog.colour;
    D3D().fogStart = savedFog.start;
    D3D().fogEnd = savedFog.end;
    MeshTest::TearDown();
  }

  // Writes the sample game into the test's folder and mounts its archive as
  // the game's and the device's resources, with a fresh field manager.
  void MountSampleGame(const vorn_tools::SampleGameSources& sources) {
    const std::filesystem::path folder = dir.Path() / "game";
    vorn_tools::WriteSampleGame(sources, folder);
    VTL::smart_ptr<Utility::CRFileSystem> archive(new Utility::CRFileSystem);
    // A failed assertion leaves only this helper, not the test that called it, which is why the
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(archive->Open((folder / "main/cr/main.cr").string()));
    VTL::smart_ptr<Utility::CFileSystemManager> manager(new Utility::CFileSystemManager);
    manager->AddFileSystem(archive);
    ResourceFileSystems = manager;
    ASSERT_TRUE(D3D().SetFileSystem(manager));
    TFieldManager::Reset();
  }

  // Mounts the files (with a field table of "null.bmap" and `fieldRows`) as
  // the game's and the device's file systems.
  void Mount(vorn_test::ArchiveFiles files, std::vector<vorn_tools::FieldTableRow> fieldRows = {}) {
    // The fallback row is put in front, so it is always row 0 and the caller's rows begin at row
    // 1. The tables added after the field table have no rows; they only make sure that the archive
    // holds their names.
    vorn_tools::FieldTableRow fallback;
    fallback.mapFile = "null.bmap";
    fieldRows.insert(fieldRows.begin(), fallback);
    files.push_back({"Field.tbl", vorn_tools::MakeFieldTable(fieldRows)});
    files.push_back({"Treasure.tbl", vorn_tools::MakeTreasureTable({})});
    files.push_back({"TreasureBox.tbl", vorn_tools::MakeTreasureBoxTable({})});
    files.push_back({"ExtraField.tbl", vorn_tools::MakeExtraFieldTable({})});
    files.push_back({"ExtraBoss.tbl", vorn_tools::MakeExtraBossTable({})});
    files.push_back({"PopPoint.tbl", vorn_tools::MakePopPointTable({})});
    vorn_tools::CrfsWriter writer;
    for (const auto& [name, bytes] : files) writer.AddFile(name, bytes, vorn_tools::kCrfsStored);
    const Bytes image = writer.Build();
    // The counter gives each archive a file of its own. A test that mounts several times, such as
    // the one for the view distance, thus never writes over an archive that is still open.
    const auto path = dir.WriteFile("map" + std::to_string(mounts++) + ".cr", std::string(image.begin(), image.end()));
    // The plain pointer only watches: the archive's smart pointer owns the object, and the manager
    // keeps it alive after this function. The counts start at zero with each mount, and the
    // pointer must not be used once the next mount has replaced the manager.
    counting = new CountingFileSystem;
    VTL::smart_ptr<Utility::CRFileSystem> archive(counting);
    ASSERT_TRUE(archive->Open(path.string()));
    VTL::smart_ptr<Utility::CFileSystemManager> manager(new Utility::CFileSystemManager);
    manager->AddFileSystem(archive);
    ResourceFileSystems = manager;
    ASSERT_TRUE(D3D().SetFileSystem(manager));
    // The reset comes after the new manager is in place, so the field manager starts afresh with
    // this archive's tables and not with those of an earlier mount.
    TFieldManager::Reset();
  }
  std::unique_ptr<TIMap> Load(const std::string& name) {
    // The map works on the fixture's own camera and frames, so the tests read the planes from
    // camera and move the map's target through target. An exception from Load passes to the
    // caller, and the half-loaded map is freed on the way.
    auto map = std::make_unique<TIMap>(&camera, scene, cameraNode, target);
    map->Load(name);
    return map;
  }
  // A single-mesh map file with its picture and body mesh.
  vorn_test::ArchiveFiles SingleMesh(const std::string& name, BmapMap& m) {
    // The kind and the mesh name must be set before WriteBmap turns the map into bytes, and they
    // stay set in the caller's map. The order of the files matters too: the map is entry 0 and the
    // picture entry 1, which tests replace through files[1].
    m.kind = 0;
    m.meshName = "town.msh";
    return {{name, vorn_tools::WriteBmap(m)},
            {"town.msh", vorn_tools::WriteMsh(Floor(0))},
            {"0_town.msh", vorn_tools::WriteMsh(Floor(0))},
            {"1_town.msh", vorn_tools::WriteMsh(Floor(1))},
            {"2_town.msh", vorn_tools::WriteMsh(Floor(2))}};
  }
  // The height at which a ray straight down through (x, z) meets the world.
  static float HeightAt(TMapCollision& world, float x, float z) {
    // The ray runs from y = 10 down to y = -10, and a hit shortens its move: a floor at 2 leaves a
    // move of -8, and 10 - 8 = 2. With no hit the result is -100, which no floor in these tests
    // has. The world must have been built before.
    TCollisionQuery q = collision_test::Query({x, 10, z}, {0, -20, 0});
    return world.CastRay(q, 0) ? q.position.y + q.move.y : -100.0f;
  }

  vorn_test::TempDir dir;
  int mounts = 0;
  CountingFileSystem* counting = nullptr;
  VTL::smart_ptr<CFrame> scene, cameraNode, target;
  uint16_t savedView = 0;
  struct {
    bool enabled;
    D3DCOLOR colour;
    float start, end;
  } savedFog{};
};

TEST_F(MapLoadTest, ViewDistanceFogAndTheSpecialMaps) {
  struct Case {
    const char* name;
    uint16_t view;
    // The view setting gives a distance of view * 0.15 + 15: 15 at 0, 29.85 at 99 and 30 at 100.
    // The far plane is either this distance or 120. The first row has both: the fog ends at 15
    // while the far plane stays at 120.
    float farPlane;
    bool fog;
    float fogEnd;
  } cases[] = {
      {"dream_00.bmap", 0, 120.0f, true, 15.0f},
      {"dun03fix_05.bmap", 100, 120.0f, false, 0},
      {"dun03fix_05.bmap", 99, 99 * 0.15f + 15.0f, true, 99 * 0.15f + 15.0f},
      {"dun02fix_01.bmap", 100, 120.0f, false, 0},
      {"dun03fix_14.bmap", 100, 30.0f, true, 30.0f},
      {"dun02fix_00.bmap", 100, 30.0f, true, 30.0f},
  };
  for (const Case& c : cases) {
    BmapMap m;
    m.background = {1, 2, 3};
    // The map's own fog end of 500 matches no expected value, so a fogged case passes only if the
    // end was taken from the view distance.
    m.fog = vorn_tools::BmapFog{10.0f, 500.0f, {0x40, 0x50, 0x60}};
    m.nearPlane = 0.25f;
    Mount(SingleMesh(c.name, m));
    // The setting has to be in place before the load, because the planes, the fog and the cell
    // width checked below follow from it.
    View = c.view;
    // The device keeps its fog from the case before; clearing it makes sure that the values read
    // below come from this load.
    D3D().fogEnabled = false;
    D3D().fogEnd = 0;
    auto map = Load(c.name);
    EXPECT_FLOAT_EQ(camera.GetFrustum().farDistance, c.farPlane) << c.name << " " << c.view;
    EXPECT_FLOAT_EQ(camera.GetFrustum().nearDistance, 0.25f);
    EXPECT_EQ(D3D().fogEnabled, c.fog) << c.name << " " << c.view;
    EXPECT_EQ(map->GetMapPart()->fogFlag != 0, c.fog);
    if (c.fog) {
      EXPECT_FLOAT_EQ(D3D().fogEnd, c.fogEnd) << c.name;
      // The map's fog start of 10 is scaled by the view setting: half of it, 5, at 0, then 9.95 at
      // 99 and the full 10 at 100.
      EXPECT_FLOAT_EQ(D3D().fogStart, 10.0f * (0.5f + c.view * 0.005f));
      EXPECT_EQ(D3D().fogColor, 0xFF405060u);
      EXPECT_EQ(map->GetMapPart()->backgroundColor, 0xFF405060u) << "the fog colour clears the screen";
    } else {
      EXPECT_EQ(map->GetMapPart()->backgroundColor, 0xFF010203u);
    }
    // The cell width follows the view distance even where the far plane does not: at a setting of
    // 100 it is 30 with a far plane of 120.
    EXPECT_FLOAT_EQ(map->GetCellWidth(), c.view * 0.15f + 15.0f);
  }
}

TEST_F(MapLoadTest, ASingleMeshMapTakesItsCollisionMeshesByPrefixAndItsFieldRowsPack) {
  BmapMap m;
  m.minimapTexture.emplace("townmini.ptx/town");
  m.hit = vorn_tools::MakeBmapPresentBlock();
  m.body = vorn_tools::MakeBmapBodyBlock(8.0f, 8.0f);
  vorn_test::ArchiveFiles files = SingleMesh("hus00f_07_00.bmap", m);
  // Entry 1 is the picture, which now names a texture in town.ptx. Both packs hold a "ground", so
  // a load would succeed with either, and only the name checked at the end tells which one was
  // used.
  files[1].second = vorn_tools::WriteMsh(Floor(0, "OPAQUE", "town.ptx/ground"));
  files.push_back({"town.ptx", vorn_tools::MakePtxPack({vorn_tools::MakeSolidPtxImage("ground", 0, 4, 4, 0xFF00FF00)})});
  files.push_back({"dusk.ptx", vorn_tools::MakePtxPack({vorn_tools::MakeSolidPtxImage("ground", 0, 4, 4, 0xFF404040)})});
  vorn_tools::FieldTableRow row;
  row.mapFile = "hus00f_07_00.bmap";
  row.texturePack = "dusk.ptx";
  Mount(files, {row});
  auto map = Load("hus00f_07_00.bmap");
  EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, "hus00f_07_00.bmap");
  for (auto* world : {&map->GetBodyCollision(), &map->GetCameraCollision(), &map->GetHitCollision()}) {
    (*world)->Build();
    // The width of 8 is given in the body block alone, yet all three worlds have it, the camera's
    // without a block and the hit world with a block that is merely present.
    EXPECT_EQ((*world)->GetCellWidth(), 8.0f);
  }
  // No camera block: the camera world takes the body mesh; the hit block
  // names its own.
  EXPECT_FLOAT_EQ(HeightAt(*map->GetBodyCollision(), 2, -2), 0.0f);
  // The archive does hold 1_town.msh at height 1, so a height of 0 shows that the file's presence
  // is not enough: without a camera block the body mesh is used.
  EXPECT_FLOAT_EQ(HeightAt(*map->GetCameraCollision(), 2, -2), 0.0f);
  EXPECT_FLOAT_EQ(HeightAt(*map->GetHitCollision(), 2, -2), 2.0f);
  auto* town = dynamic_cast<TTownMapMarker*>(map->GetMapMarker().get());
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->GetTextureName(), "townmini.ptx/town");
  EXPECT_EQ(town->GetColumns(), 16u);
  // The picture's textures come from the row's pack.
  bool found = false;
  // Cells without geometry have no subset to look at and are skipped; found makes sure that the
  // loop has checked at least one and did not pass on an empty grid.
  for (int32_t r = 0; r < map->GetRows(); ++r) {
    for (int32_t c = 0; c < map->GetColumns(); ++c) {
      const CMesh8& cell = *map->GetDrawCell(c, r);
      if (!cell.HasGeometry()) continue;
      found = true;
      EXPECT_EQ(cell.subsets[0].texture.GetName(), "dusk.ptx/ground");
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(map->GetMapNode()->GetParent(), scene.get());
}

TEST_F(MapLoadTest, AChipMapReadsEachChipOncePerPurpose) {
  // The cells are listed row by row, each as kind and variant. For the lettered chips here, kind -
  // 1 divided by 4 gives the letter and the remainder the digit: kind 10 gives 9 = 2 * 4 + 1,
  // which is c1, and variant 1 makes it td_c1_01.
  const BmapMap m = vorn_tools::MakeChipBmap(
      "td", 3, 3,
      {BmapCell(1, 0), BmapCell(1, 0), BmapCell(0, 0),     // two equal, one empty
       BmapCell(5, 0), BmapCell(10, 1), BmapCell(2, 0),    // b0 has no "1_" chip, a1 no picture
       BmapCell(36, 0), BmapCell(40, 0), BmapCell(1, 0)});  // rd3 has no minimap picture; 40 is no kind
  vorn_test::ArchiveFiles files = {{"dun01_01_00.bmap", vorn_tools::WriteBmap(m)}};
  std::vector<vorn_tools::PtxImage> minimap;
  for (const char* chip : {"td_a0_00", "td_b0_00", "td_c1_01", "td_a1_00", "td_rd3_00"}) {
    const std::string name = chip;
    files.push_back({"0_" + name + ".msh", vorn_tools::WriteMsh(Floor(0))});
    if (name != "td_b0_00") files.push_back({"1_" + name + ".msh", vorn_tools::WriteMsh(Floor(1))});
    files.push_back({"2_" + name + ".msh", vorn_tools::WriteMsh(Floor(2))});
    if (name != "td_a1_00") files.push_back({name + ".msh", vorn_tools::WriteMsh(Floor(3))});
    if (name != "td_rd3_00") minimap.push_back(vorn_tools::MakeSolidPtxImage(name, 0, 4, 4, 0xFF808080));
  }
  files.push_back({"tdmini.ptx", vorn_tools::MakePtxPack(minimap)});
  Mount(files);
  // The watch starts before the load, because the missing picture and the kind beyond the table
  // are reported while the map is being put together.
  device_test::LogWatch log;
  auto map = Load("dun01_01_00.bmap");

  // a0 stands in three cells but is opened once per prefix, so equal cells share one read. A
  // failed lookup counts as an open too, as with 1_td_b0_00.msh, which is not in the archive.
  const auto& opens = counting->opens;
  for (const char* prefix : {"", "1_", "2_"}) {
    for (const char* chip : {"td_a0_00", "td_c1_01", "td_rd3_00"}) {
      EXPECT_EQ(opens.at(std::string(prefix) + chip + ".msh"), 1) << prefix << chip;
    }
  }
  EXPECT_EQ(opens.at("0_td_a0_00.msh"), 1);
  EXPECT_EQ(opens.at("1_td_b0_00.msh"), 1) << "looked for once";
  EXPECT_EQ(opens.at("0_td_b0_00.msh"), 2) << "for the body and in place of the camera chip";
  EXPECT_EQ(opens.at("0_td_a1_00.msh"), 2) << "for the body and in place of the picture";
  // An empty cell has no chip at all, so no file is even looked for under a name made up for it.
  EXPECT_EQ(opens.count("0_td_empty_00.msh"), 0u);

  // Cell (c, r) lies over x 4c..4c+4, z -4r-4..-4r.
  auto centre = [](int c, int r) { return std::pair<float, float>(4.0f * c + 2, -4.0f * r - 2); };
  for (auto* world : {&map->GetBodyCollision(), &map->GetCameraCollision(), &map->GetHitCollision()}) {
    (*world)->Build();
  }
  // A height of -100 means that the ray met nothing, as in the empty cell (2, 0) and in (1, 2)
  // with its unknown kind. Cell (0, 1) has 0 for the camera instead of 1, because b0's body chip
  // stands in there.
  struct Expect {
    int c, r;
    float body, camera, hit;
  } cells[] = {{0, 0, 0, 1, 2}, {1, 0, 0, 1, 2}, {2, 0, -100, -100, -100}, {0, 1, 0, 0, 2},
               {1, 1, 0, 1, 2}, {1, 2, -100, -100, -100}, {2, 2, 0, 1, 2}};
  for (const Expect& e : cells) {
    // The rays go through the middle of a cell, away from the edges it shares with its neighbours:
    // cell (0, 1) is asked at x = 2, z = -6.
    const auto [x, z] = centre(e.c, e.r);
    EXPECT_FLOAT_EQ(HeightAt(*map->GetBodyCollision(), x, z), e.body) << e.c << "," << e.r;
    EXPECT_FLOAT_EQ(HeightAt(*map->GetCameraCollision(), x, z), e.camera) << e.c << "," << e.r;
    EXPECT_FLOAT_EQ(HeightAt(*map->GetHitCollision(), x, z), e.hit) << e.c << "," << e.r;
  }

  // The minimap: a sprite per cell, row by row, untextured for the empty
  // ones and for a picture the pack lacks.
  auto* marker = dynamic_cast<TDungeonMapMarker*>(map->GetMapMarker().get());
  ASSERT_NE(marker, nullptr);
  const auto& sprites = marker->GetCellSprites();
  // Sprite i belongs to column i % 3 and row i / 3, so 4 is cell (1, 1) and 7 is cell (1, 2). The
  // assertion stops the test before an index beyond the list is used.
  ASSERT_EQ(sprites.size(), 9u);
  EXPECT_EQ(sprites[0].texture.GetName(), "tdmini.ptx/td_a0_00");
  EXPECT_FALSE(sprites[2].texture.GetTexture());
  EXPECT_EQ(sprites[4].texture.GetName(), "tdmini.ptx/td_c1_01");
  EXPECT_FALSE(sprites[6].texture.GetTexture()) << "the pack has no td_rd3_00";
  EXPECT_FALSE(sprites[7].texture.GetTexture()) << "kind 40 is an empty cell";
  EXPECT_EQ(sprites[8].texture.GetName(), "tdmini.ptx/td_a0_00");
  EXPECT_THAT(log.Added(), HasSubstr("NotFound td_rd3_00 in tdmini.ptx"));
  EXPECT_THAT(log.Added(), HasSubstr("chip kind 40 of cell (1, 2) is beyond the chip table"));
}

TEST_F(MapLoadTest, AMinimapCellThatFailsIsLoggedAndHidden) {
  // No minimap pack at all: every cell with a chip fails and gets a sprite
  // that is never drawn, the empty one its untextured sprite.
  const BmapMap m = vorn_tools::MakeChipBmap("tx", 3, 1, {BmapCell(1, 0), BmapCell(0, 0), BmapCell(1, 0)});
  // The body chip is the only mesh in the archive. The load still comes through without camera,
  // hit and picture chips, so the failures seen below are those of the minimap.
  Mount({{"nomini.bmap", vorn_tools::WriteBmap(m)}, {"0_tx_a0_00.msh", vorn_tools::WriteMsh(Floor(0))}});
  device_test::LogWatch log;
  auto map = Load("nomini.bmap");
  auto* marker = dynamic_cast<TDungeonMapMarker*>(map->GetMapMarker().get());
  ASSERT_NE(marker, nullptr);
  ASSERT_EQ(marker->GetCellSprites().size(), 3u) << "one per cell";
  // The two kinds of blank sprite differ: a cell whose picture could not be loaded is hidden,
  // while an empty cell only lacks a texture. Both keep their place in the list, so the indices
  // still match the cells.
  EXPECT_EQ(marker->GetCellSprites()[0].modeValue, vornSDK::DX8::SpriteModeHidden);
  EXPECT_FALSE(marker->GetCellSprites()[1].texture.GetTexture());
  EXPECT_EQ(marker->GetCellSprites()[2].modeValue, vornSDK::DX8::SpriteModeHidden);
  EXPECT_THAT(log.Added(), HasSubstr("NotFound txmini.ptx"));
  // The handler's text is compared literally, number included, so this expectation has to follow
  // any change of that text.
  EXPECT_THAT(log.Added(), HasSubstr("exception CatchHandler TIMap.cpp(437)"));
}

TEST_F(MapLoadTest, AMissingBodyChipOrMapFailsTheLoad) {
  const BmapMap m = vorn_tools::MakeChipBmap("td", 1, 1, {BmapCell(1, 0)});
  // The picture chip is present but the body chip is not. The load must fail all the same, since
  // the picture does not stand in for the body, though the body stands in for a missing picture.
  Mount({{"lost.bmap", vorn_tools::WriteBmap(m)}, {"td_a0_00.msh", vorn_tools::WriteMsh(Floor(3))}});
  EXPECT_THAT(vorn_test::ExceptionText([&] { Load("lost.bmap"); }), HasSubstr("NotFound 0_td_a0_00.msh"));
  EXPECT_THAT(vorn_test::ExceptionText([&] { Load("gone.bmap"); }), HasSubstr("NotFound gone.bmap"));
}

TEST_F(MapLoadTest, DrawCellsKeepOnlyTheOpaqueNoCullModeAndFollowTheTarget) {
  // A 60 x 60 picture of quads, one per 5 units, with two subsets.
  vorn_tools::MshMesh picture;
  picture.name = "town";
  picture.subsets = {{"OPAQUENOTCULL", "", {}}, {"ALPHA ORDER7", "", {}}};
  // The quads are 4 wide with a gap of 1, so along each axis they cover 0 to 59 and none touches
  // its neighbour.
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      const float x = 5.0f * i, z = 5.0f * j;
      // The base index is taken before the quad's four vertices are added. The 144 quads make 576
      // vertices, which fits the 16-bit indices.
      const auto base = static_cast<uint16_t>(picture.frames.empty() ? 0 : picture.frames[0].size());
      if (picture.frames.empty()) picture.frames.emplace_back();
      for (auto [dx, dz] : {std::pair{0, 0}, {0, 4}, {4, 0}, {4, 4}}) {
        picture.frames[0].push_back({x + dx, 0, z + dz, 0xFFFFFFFF, 0, 0});
      }
      // The subsets alternate like a chessboard, so each cell of 15 units, which holds about three
      // quads a side, gets faces of both.
      const uint32_t subset = (i + j) % 2;
      picture.faces.push_back({base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), subset});
      picture.faces.push_back(
          {static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 3), subset});
    }
  }
  BmapMap m;
  vorn_test::ArchiveFiles files = SingleMesh("town.bmap", m);
  files[1].second = vorn_tools::WriteMsh(picture);
  Mount(files);
  // A setting of 0 gives the smallest cells, 15 units. From the origin at -0.5 four of them reach
  // 59.5, which covers the picture's 0 to 59 and explains the 4 x 4 grid.
  View = 0;
  auto map = Load("town.bmap");
  ASSERT_EQ(map->GetCellWidth(), 15.0f);
  EXPECT_EQ(map->GetGridOriginX(), -0.5f);
  EXPECT_EQ(map->GetGridOriginZ(), -0.5f);
  ASSERT_EQ(map->GetColumns(), 4);
  ASSERT_EQ(map->GetRows(), 4);
  for (int32_t r = 0; r < map->GetRows(); ++r) {
    for (int32_t c = 0; c < map->GetColumns(); ++c) {
      const CMesh8& cell = *map->GetDrawCell(c, r);
      ASSERT_TRUE(cell.HasGeometry());
      ASSERT_TRUE(cell.drawPass);
      for (const CMeshSubset& subset : cell.subsets) {
        EXPECT_TRUE(subset.renderMode == 1300 || subset.renderMode == 1200) << subset.renderMode;
        // The second subset asks for ORDER7 in its name, but the draw cells carry no order of
        // their own.
        EXPECT_EQ(subset.drawOrder, 0);
      }
    }
  }
  int modes1300 = 0, modes1200 = 0;
  for (const CMeshSubset& subset : map->GetDrawCell(0, 0)->subsets) (subset.renderMode == 1300 ? modes1300 : modes1200)++;
  EXPECT_EQ(modes1300, 1);
  EXPECT_EQ(modes1200, 1);

  // The cell is (position + 0.5) / 15, cut toward zero: 14.5 gives exactly 1, and -8 gives -0.5,
  // which becomes 0 and not -1. Of the 3 x 3 cells around it only those inside the grid are
  // attached: 9 in the middle, 2 * 3 = 6 at an edge, 2 * 2 = 4 in a corner.
  struct Case {
    float x, z;
    int32_t column, row;
    size_t attached;
  } cases[] = {
      {-0.5f + 15.0f, 20.0f, 1, 1, 9},  // on the edge: the cell on the positive side
      {-0.5f - 7.5f, 20.0f, 0, 1, 6},   // half a cell left of the origin: column 0, column -1 skipped
      {1.0f, 1.0f, 0, 0, 4},            // the corner cell
      {55.0f, 55.0f, 3, 3, 4},
  };
  for (const Case& c : cases) {
    D3DXMatrixTranslation(&target->localMatrix, c.x, 0, c.z);
    // The matrix was written directly, so the frame has to be told that it changed before Draw
    // asks for the target's place.
    target->SetDirty();
    map->Draw();
    // The visible cells are listed row by row, so entry 4 is the target's own and entry 0 lies one
    // column and one row before it. The list keeps numbers outside the grid, such as -1; they are
    // only left out when meshes are attached.
    EXPECT_EQ(map->GetVisibleCells()[4][0], c.column) << c.x;
    EXPECT_EQ(map->GetVisibleCells()[4][1], c.row) << c.z;
    EXPECT_EQ(map->GetVisibleCells()[0][0], c.column - 1);
    EXPECT_EQ(map->GetVisibleCells()[0][1], c.row - 1);
    EXPECT_EQ(map->GetMapNode()->GetMeshes().size(), c.attached) << c.x << "," << c.z;
  }
  // A copy drawn while its subsets still had to upload takes a vertex buffer
  // of its own, and still serves the next frame.
  CMesh8& first = map->GetMapNode()->GetMeshes().front();
  first.Detach(CMesh8::DetachVertexBuffer);
  const vornSDK::DX8::IMeshVertexBuffer* own = first.vertexBuffer.get();
  // The last case left the target in cell (3, 3), so the first attached mesh is the copy of cell
  // (2, 2). Its buffer must really differ from the cell's here, or the checks after the second
  // draw would prove nothing.
  ASSERT_NE(own, map->GetDrawCell(2, 2)->vertexBuffer.get());
  // The target has not moved, so the same four cells are wanted; the copies must be kept, together
  // with the buffer this one now owns.
  map->Draw();
  ASSERT_EQ(map->GetMapNode()->GetMeshes().size(), 4u);
  EXPECT_EQ(&map->GetMapNode()->GetMeshes().front(), &first) << "not made anew";
  EXPECT_EQ(map->GetMapNode()->GetMeshes().front().vertexBuffer.get(), own);
}

TEST_F(MapLoadTest, PlacementsByIdWithTheirFallbacks) {
  BmapMap m;
  m.placements = {{3, {1, 2, 3}, {1, 0, 0}}, {1, {4, 5, 6}, {0, 0, -1}}};
  vorn_test::ArchiveFiles files = SingleMesh("a.bmap", m);
  BmapMap none;
  // Both maps use the same mesh names, so only the second map's own file is added and the meshes
  // are not put into the archive twice.
  for (auto& file : SingleMesh("b.bmap", none)) {
    if (file.first == "b.bmap") files.push_back(file);
  }
  Mount(files);
  auto map = Load("a.bmap");
  EXPECT_EQ(map->FindPlacement(3)->position, D3DXVECTOR3(1, 2, 3));
  device_test::LogWatch log;
  EXPECT_EQ(map->FindPlacement(2)->id, 1u) << "the lowest id stands in";
  EXPECT_THAT(log.Added(), HasSubstr("a.bmap: no placement 2; placement 1 is taken"));
  auto bare = Load("b.bmap");
  EXPECT_EQ(bare->FindPlacement(0)->position, D3DXVECTOR3(0, 0, 0));
  // Without any placement a default one is handed out, at the origin and facing +z, so callers get
  // a usable result for any id.
  EXPECT_EQ(bare->FindPlacement(0)->orientation, D3DXVECTOR3(0, 0, 1));
  EXPECT_THAT(log.Added(), HasSubstr("b.bmap: no placements; the hero starts at the origin"));
}

}  // namespace

namespace {

TEST_F(MapLoadTest, TheSampleGamesMapsLoad) {
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  ASSERT_NO_FATAL_FAILURE(MountSampleGame(sources));
  View = 50;

  auto dungeon = Load("dun01_01_00.bmap");
  auto* marker = dynamic_cast<TDungeonMapMarker*>(dungeon->GetMapMarker().get());
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetCellSprites().size(), 16u);
  for (auto* world : {&dungeon->GetBodyCollision(), &dungeon->GetCameraCollision(), &dungeon->GetHitCollision()}) {
    (*world)->Build();
  }
  EXPECT_FLOAT_EQ(HeightAt(*dungeon->GetBodyCollision(), 2, -2), 0.0f);
  EXPECT_FLOAT_EQ(HeightAt(*dungeon->GetBodyCollision(), 8, -8), 2.5f) << "the top of the block in the middle";
  // This has to be checked before the town is loaded, because each load makes its own map's row
  // the current field.
  EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, "dun01_01_00.bmap");

  auto town = Load("hus00f_07_00.bmap");
  EXPECT_TRUE(D3D().fogEnabled);
  EXPECT_EQ(town->FindPlacement(1)->position, D3DXVECTOR3(6, 0, -6));
  EXPECT_EQ(town->GetDrawCell(0, 0)->subsets[0].texture.GetName(), "townnight.ptx/ground");
}

// Every face of the sample's map pictures lies within the draw cell the game
// gives it, at the sample's own view setting: the hero's 3 x 3 cells hold
// whole walls and floors, and no face is lost at their edge.
TEST_F(MapLoadTest, TheSampleGamesPicturesKeepEachFaceInItsDrawCell) {
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  ASSERT_NO_FATAL_FAILURE(MountSampleGame(sources));
  // The setting comes before the loads, since it decides the size of the draw cells and with it
  // which faces share one; at 100 a cell is 30 units wide.
  View = vorn_tools::SampleViewSetting(sources);
  ASSERT_EQ(View, 100);

  // One map for each picture: its mesh, or its chips and grid.
  std::set<std::string> pictures;
  std::vector<std::string> maps;
  for (const vorn_tools::ManifestContainer& container : sources.manifest.containers) {
    for (const vorn_tools::ManifestEntry& entry : container.entries) {
      if (entry.kind != "map") continue;
      const std::string picture =
          entry.Has("mesh") ? entry.Required("mesh") : entry.Required("chips") + entry.Required("grid");
      // insert reports true only for a picture not seen before, so maps that share a mesh, or the
      // same chips and grid, are checked once, through the first of them.
      if (pictures.insert(picture).second) maps.push_back(entry.name);
    }
  }
  // A manifest that yields too few maps stops the test here; otherwise the loop below could pass
  // with little or nothing to check.
  ASSERT_GE(maps.size(), 11u);
  constexpr float slack = 0.002f;
  for (const std::string& name : maps) {
    auto map = Load(name);
    const float side = map->GetCellWidth();
    int32_t cells = 0;
    for (int32_t r = 0; r < map->GetRows(); ++r) {
      for (int32_t c = 0; c < map->GetColumns(); ++c) {
        CMesh8& cell = *map->GetDrawCell(c, r);
        if (!cell.HasGeometry()) continue;
        ++cells;
        float x[2], z[2];
        cell.GetXZRange(x, z);
        // Cell c spans one side from the grid's origin plus c sides: with a side of 30, column 1
        // begins 30 units after the origin. The checks below let the cell's range reach half a
        // unit past each edge, plus the slack for rounding.
        const float x0 = map->GetGridOriginX() + static_cast<float>(c) * side;
        const float z0 = map->GetGridOriginZ() + static_cast<float>(r) * side;
        EXPECT_GE(x[0] + 0.5f, x0 - slack) << name << " cell " << c << ", " << r;
        EXPECT_LE(x[1] - 0.5f, x0 + side + slack) << name << " cell " << c << ", " << r;
        EXPECT_GE(z[0] + 0.5f, z0 - slack) << name << " cell " << c << ", " << r;
        EXPECT_LE(z[1] - 0.5f, z0 + side + slack) << name << " cell " << c << ", " << r;
      }
    }
    // Cells without geometry are skipped above, so a map whose cells were all empty would pass
    // unnoticed without this count.
    EXPECT_GT(cells, 0) << name;
  }
}

}  // namespace
