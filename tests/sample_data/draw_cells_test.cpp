// Map pictures against the game's draw cells: the grid the game lays over a
// picture, the cut that keeps every face inside one cell (its looks kept:
// winding, texture coordinates and colour carried along the cut edges), and
// the check that refuses a map whose picture, as built, has a face reaching
// out of its cell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "formats/msh_reader.h"
#include "sample_checks/cross_reference_check.h"
#include "sample_fixture.h"
#include "sample_world/draw_cells.h"
#include "sample_world/mesh_cutting.h"
#include "sample_world/sample_draw_cells.h"
#include "sample_world/solid_shapes.h"

using namespace vorn_tools;
using sample_data_test::SampleFolder;
using ::testing::HasSubstr;

namespace {

using Normal = std::array<double, 3>;

Normal NormalOf(const MshMesh& mesh, const MshFace& face) {
  const auto& v = mesh.frames.front();
  const MshVertex &a = v[face.a], &b = v[face.b], &c = v[face.c];
  const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
  return {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
}

double AreaOf(const MshMesh& mesh) {
  double area = 0;
  for (const MshFace& face : mesh.faces) {
    const Normal n = NormalOf(mesh, face);
    area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  }
  return area;
}

// A wall of 10 x 3 in the plane z = -2 facing +z, its texture's u running
// 0 to 5 along x and its red rising from 0 to 250 along x.
MshMesh Wall() {
  MshMesh mesh;
  mesh.name = "wall";
  mesh.subsets.push_back({"OPAQUE", "", {}});
  mesh.frames.push_back({{0, 0, -2, 0xFF000000, 0, 1},
                         {0, 3, -2, 0xFF000000, 0, 0},
                         {10, 3, -2, 0xFFFA0000, 5, 0},
                         {10, 0, -2, 0xFFFA0000, 5, 1}});
  mesh.faces = {{0, 2, 1, 0}, {0, 3, 2, 0}};
  return mesh;
}

TEST(DrawCells, TheGridStartsHalfAUnitBeforeTheFacesAndCoversThemWithWholeCells) {
  // Faces over x 0..10 and z 0..4 in cells of 5: x from -0.5 in three
  // columns, z from -0.5 in one row.
  MshMesh mesh = MakeFloorMsh("floor", "OPAQUE", "", 0, 0, 10, 4, 0);
  FaceExtent extent;
  extent.Add(mesh);
  const DrawCellGrid grid = DrawCellGridOver(extent, 5);
  EXPECT_FLOAT_EQ(grid.originX, -0.5f);
  EXPECT_FLOAT_EQ(grid.originZ, -0.5f);
  EXPECT_EQ(grid.columns, 3);
  EXPECT_EQ(grid.rows, 1);
  EXPECT_THAT(grid.ColumnEdges(), ::testing::ElementsAre(4.5f, 9.5f));
  EXPECT_TRUE(grid.RowEdges().empty());
  EXPECT_EQ(grid.CellOf(4.4f, 0), (DrawCell{0, 0}));
  EXPECT_EQ(grid.CellOf(4.6f, 0), (DrawCell{1, 0}));
  EXPECT_FLOAT_EQ(DrawCellSide(2), 15.3f);
  EXPECT_FLOAT_EQ(DrawCellSide(0), 15.0f);
}

TEST(DrawCells, AFaceCrossingACellsEdgeIsStrayUntilItIsCut) {
  const MshMesh wall = Wall();
  FaceExtent extent;
  extent.Add(wall);
  const DrawCellGrid grid = DrawCellGridOver(extent, 4);  // edges at x 3.5 and 7.5
  ASSERT_EQ(grid.columns, 3);
  const std::vector<StrayFace> strays = FacesOutsideTheirCells(wall, grid);
  ASSERT_EQ(strays.size(), 2u);
  EXPECT_EQ(strays[0].cell, (DrawCell{0, 0}));
  EXPECT_EQ(strays[0].reached, (DrawCell{2, 0}));

  CutPlanes planes;
  for (float edge : grid.ColumnEdges()) planes.x.insert(edge);
  const MshMesh cut = CutAlongPlanes(wall, planes);
  EXPECT_TRUE(FacesOutsideTheirCells(cut, grid).empty());
  EXPECT_GT(cut.faces.size(), 2u);
  EXPECT_NEAR(AreaOf(cut), AreaOf(wall), 1e-4);
}

TEST(DrawCells, ThePiecesOfACutFaceLookAsTheFaceDid) {
  const MshMesh wall = Wall();
  CutPlanes planes;
  planes.x = {2.5f, 6.0f};
  const MshMesh cut = CutAlongPlanes(wall, planes);
  const auto& vertices = cut.frames.front();
  for (const MshVertex& v : vertices) {
    // u and red follow x as they did over the whole face, v follows y.
    EXPECT_NEAR(v.u, v.x / 2, 1e-5) << v.x;
    EXPECT_NEAR(v.v, 1 - v.y / 3, 1e-5) << v.y;
    EXPECT_NEAR(static_cast<double>((v.diffuse >> 16) & 0xFF), 25.0 * v.x, 1.0) << v.x;  // a step of 8 bits
    EXPECT_EQ(v.diffuse >> 24, 0xFFu);
    EXPECT_FLOAT_EQ(v.z, -2.0f);
  }
  for (const MshFace& face : cut.faces) {
    const Normal n = NormalOf(cut, face);
    EXPECT_GT(n[2], 0) << "wound to face +z as the wall";
    EXPECT_LT(std::abs(n[0]) + std::abs(n[1]), 1e-6);
    const MshVertex& first = vertices[face.a];
    EXPECT_GT(std::min(std::abs(first.x - 2.5f), std::abs(first.x - 6.0f)), PlaneClearance);
  }
  // The cut corners are shared by both faces: on each plane one at the
  // wall's foot, one at its top and one on the diagonal; and the middle of
  // each face's piece between the planes, whose corners all lie on them.
  EXPECT_EQ(vertices.size(), 4u + 6u + 2u);
}

TEST(DrawCells, FacesNoPlaneCrossesStayAsTheyWere) {
  const MshMesh box = MakeSolidMsh("box", "OPAQUE", "", {Solid::Box({2, 2, 2}, {0, 1, 0}, 0x808080)});
  CutPlanes planes;
  planes.x = {5.0f};
  planes.z = {-5.0f};
  const MshMesh cut = CutAlongPlanes(box, planes);
  EXPECT_EQ(WriteMsh(cut), WriteMsh(box));
}

TEST(DrawCells, AFaceStartingOnAPlaneStartsAtAnotherCornerOrItsMiddle) {
  // A triangle facing down whose first corner lies on the plane x = 0 is turned
  // to start at a clear corner; one whose corners all lie on planes is laid
  // round its middle.
  MshMesh mesh;
  mesh.name = "floor";
  mesh.subsets.push_back({"OPAQUE", "", {}});
  mesh.frames.push_back({{0, 0, 0, 0xFFFFFFFF, 0, 0}, {0, 0, -4, 0xFFFFFFFF, 0, 1}, {4, 0, -4, 0xFFFFFFFF, 1, 1}});
  mesh.faces = {{0, 1, 2, 0}};
  CutPlanes onOne;
  onOne.x = {0.0f};
  const MshMesh turned = CutAlongPlanes(mesh, onOne);
  ASSERT_EQ(turned.faces.size(), 1u);
  EXPECT_EQ(turned.faces[0].a, 2);
  EXPECT_EQ(turned.faces[0].b, 0);
  EXPECT_EQ(turned.faces[0].c, 1);

  CutPlanes onAll;
  onAll.x = {0.0f, 4.0f};
  const MshMesh fanned = CutAlongPlanes(mesh, onAll);
  ASSERT_EQ(fanned.faces.size(), 3u);
  ASSERT_EQ(fanned.frames.front().size(), 4u);
  for (const MshFace& face : fanned.faces) {
    EXPECT_EQ(face.a, 3);
    EXPECT_LT(NormalOf(fanned, face)[1], 0) << "facing down as the triangle";
  }
  EXPECT_NEAR(fanned.frames.front()[3].x, 4.0f / 3, 1e-5);
  EXPECT_NEAR(AreaOf(fanned), AreaOf(mesh), 1e-5);
}

TEST(DrawCells, TheWrittenMeshReadsBack) {
  MshMesh wall = Wall();
  wall.subsets.push_back({"SECOND", "a.ptx/b", {}});
  wall.faces[1].subset = 1;
  EXPECT_EQ(WriteMsh(ReadMsh(WriteMsh(wall))), WriteMsh(wall));
  Bytes shortFile = WriteMsh(wall);
  shortFile.resize(shortFile.size() - 3);
  EXPECT_THROW(ReadMsh(shortFile), std::runtime_error);
}

// A one-map sample whose picture is the entry given, with the sample's
// setting.ini (View=2, cells of 15.3) unless another is given.
std::vector<std::string> CheckPicture(SampleFolder& sample, const std::u8string& picture,
                                      const std::u8string& settings = u8"[CurrentSetting]\nView=2\n") {
  sample.Write("game.manifest",
               u8"[main]\ntext setting.ini source=setting.ini\n[archive main.cr]\n"
               u8"map hall.bmap mesh=hall.msh\n" +
                   picture + u8"\n");
  sample.Write("setting.ini", settings);
  std::vector<std::string> problems;
  CheckDrawCells(sample.Load(), problems);
  return problems;
}

std::u8string BytesText(const Bytes& bytes) { return std::u8string(bytes.begin(), bytes.end()); }

TEST(DrawCells, AMeshOfMoreFacesThanItsFileHoldsIsRefusedNotWrittenCutShort) {
  MshMesh mesh = Wall();
  mesh.faces.assign(0x10000, mesh.faces.front());
  EXPECT_THAT([&] { WriteMsh(mesh); },
              ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("wall: 65536 faces, more than a mesh file")));
  mesh.faces.resize(0xFFFF);
  EXPECT_NO_THROW(WriteMsh(mesh));
}

TEST(DrawCells, TheCheckRefusesAMapWhosePictureHasAFaceOutsideItsCell) {
  // A hand-made hall of 24 x 20: its long floor quads cross the cells' edges.
  SampleFolder sample;
  sample.Write("hall.msh", BytesText(WriteMsh(MakeRoomMsh("hall", "OPAQUE", "", 0, -20, 24, 0, 0, 3))));
  const std::vector<std::string> problems = CheckPicture(sample, u8"raw hall.msh source=hall.msh");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], HasSubstr("hall.bmap: hall.msh face 0 starts in draw cell (0, 0) and reaches into cell "));
  EXPECT_THAT(problems[0], HasSubstr("(cells of 15.3 for View=2) (sample/game.manifest:4)"));
  // With the farthest view one cell holds the whole hall.
  EXPECT_EQ(CheckPicture(sample, u8"raw hall.msh source=hall.msh", u8"[CurrentSetting]\nView=100\n"),
            std::vector<std::string>{});
}

TEST(DrawCells, TheBuildCutsAMapsPictureAlongItsCells) {
  // The same hall made by the manifest: the build cuts it, the check passes.
  SampleFolder sample;
  EXPECT_EQ(CheckPicture(sample, u8"mesh hall.msh shape=room size=24x20 walls=3"), std::vector<std::string>{});
  const SampleGameSources sources = sample.Load();
  const DrawCellCuts cuts = SampleDrawCellCuts(sources);
  ASSERT_EQ(cuts.count("hall.msh"), 1u);
  // The room's corner is at (0, -20): x from -0.5, z from -20.5, cells of 15.3.
  EXPECT_THAT(cuts.at("hall.msh").x, ::testing::ElementsAre(14.8f));
  EXPECT_THAT(cuts.at("hall.msh").z, ::testing::ElementsAre(-5.2f));
}

TEST(DrawCells, AFoggedHallIsAlsoCutAtEveryStepAndAStepNeedsTheFog) {
  SampleFolder sample;
  const auto hall = [&sample](const std::u8string& fog) {
    sample.Write("game.manifest", u8"[main]\ntext setting.ini source=setting.ini\n[archive main.cr]\n"
                                  u8"map hall.bmap mesh=hall.msh" +
                                      fog + u8"\nmesh hall.msh shape=room size=24x20 walls=3\n");
    sample.Write("setting.ini", u8"[CurrentSetting]\nView=2\n");
  };
  // The room over x 0..24, z -20..0: the steps of 4 inside it, and the
  // draw cells' edges as before.
  hall(u8" fog=12,30,#101018 fogstep=4");
  const DrawCellCuts cuts = SampleDrawCellCuts(sample.Load());
  EXPECT_THAT(cuts.at("hall.msh").x, ::testing::ElementsAre(4, 8, 12, 14.8f, 16, 20));
  EXPECT_THAT(cuts.at("hall.msh").z, ::testing::ElementsAre(-16, -12, -8, -5.2f, -4));
  const struct {
    const char8_t* fog;
    const char* why;
  } refused[] = {{u8" fogstep=2", "hall.bmap: fogstep= needs fog="},
                 {u8" fog=12,30,#101018 fogstep=0.1", "hall.bmap: fogstep= is a length of half a unit or more"},
                 {u8" fog=12,30,#101018 fogstep=two", "hall.bmap: fogstep= is a length of half a unit or more"}};
  for (const auto& [fog, why] : refused) {
    hall(fog);
    EXPECT_THAT([&] { SampleDrawCellCuts(sample.Load()); }, ::testing::ThrowsMessage<ManifestError>(HasSubstr(why)))
        << why;
  }
}

TEST(DrawCells, AChipIsCutWhereverItsMapsPlaceIt) {
  // Chip b0 stands in column 3 of row 0 and in column 0 of row 3: the map's
  // x edge 14.8 crosses it at its own x 2.8, the z edge -1.2 at its own z
  // -1.2; in column 0 and row 3 no edge crosses it.
  SampleFolder sample;
  sample.Write("game.manifest",
               u8"[main]\ntext setting.ini source=setting.ini\n[archive main.cr]\n"
               u8"map cave.bmap chips=cv grid=\"a0_00,a0_00,a0_00,b0_00/a0_00,a0_00,a0_00,a0_00/"
               u8"a0_00,a0_00,a0_00,a0_00/b0_00,a0_00,a0_00,a0_00\"\n"
               u8"mesh cv_a0_00.msh shape=chip walls=n\nmesh cv_b0_00.msh shape=chip walls=ne\n");
  sample.Write("setting.ini", u8"[CurrentSetting]\nView=2\n");
  const SampleGameSources sources = sample.Load();
  const DrawCellCuts cuts = SampleDrawCellCuts(sources);
  ASSERT_EQ(cuts.count("cv_b0_00.msh"), 1u);
  EXPECT_THAT(cuts.at("cv_b0_00.msh").x, ::testing::ElementsAre(::testing::FloatNear(2.8f, 1e-5f)));
  EXPECT_THAT(cuts.at("cv_b0_00.msh").z, ::testing::ElementsAre(::testing::FloatNear(-1.2f, 1e-5f)));
  std::vector<std::string> problems;
  CheckDrawCells(sources, problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
