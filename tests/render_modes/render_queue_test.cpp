// The draw-record queue: depth from the mesh's bounding centre, the sort by
// draw order and depth for each kind of mode, one state application per mode
// and frame, and records dropped when the states cannot be applied.
#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornRenderQueue.h"
#include "support/d3dx_matrices.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// Compares false with every number and with itself, which is what makes it awkward for a sort.
const float NaN = std::numeric_limits<float>::quiet_NaN();

using vorn_test::Identity;
using vorn_test::Translation;

// What the pass saw at each draw: the mesh's name, the subset and the states
// the mode had applied.
struct PassDraw {
  std::string mesh;
  uint32_t subset;
  // Kept as an address to check which camera was passed on, not what it contains.
  const CCamera* camera;
  float worldZ;
  // Taken during the draw, because the next mode's block overwrites the device's states.
  platform::D3DStateSnapshot state;
};

// One log for all passes, living as long as the program. SetUp empties it for each test, and a
// test that renders several times empties it in between.
std::vector<PassDraw>& PassDraws() {
  static std::vector<PassDraw> draws;
  return draws;
}

class RecordingPass : public CDrawPass {
 public:
  void Draw(uint32_t subset, CMesh8& mesh, const CCamera& camera, const D3DXMATRIX& world) override {
    PassDraws().push_back(
        {mesh.name, subset, &camera, world._43, platform::D3DCurrentState(CD3D8::GetInstance().device.get())});
  }
  // The meshes here have no geometry, so there is nothing to prepare.
  void Prepare(uint32_t, CMesh8&) override {}
};

// A mesh without geometry is enough for the queue: it reads the subsets' draw
// orders, the bounding centre and the draw pass.
CMesh8 FakeMesh(const std::string& name, std::vector<uint16_t> drawOrders, D3DXVECTOR3 centre) {
  CMesh8 mesh;
  mesh.name = name;
  // Subset i takes the i-th draw order, so {0, 7} gives a mesh whose subset 1 has draw order 7.
  for (uint16_t order : drawOrders) {
    CMeshSubset subset;
    subset.drawOrder = order;
    mesh.subsets.push_back(subset);
  }
  mesh.GetMeshData().sphereCentre = centre;
  mesh.drawPass = VTL::smart_ptr<CDrawPass>(new RecordingPass);
  return mesh;
}

class RenderQueueTest : public device_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    InstallRenderModeService();
    ASSERT_TRUE(StartDevice(NewBuilder()));
    PassDraws().clear();
    // Comes after the device start, whose calls would otherwise be counted with those of the test.
    platform::ClearD3DCalls();
  }
  // The record keeps the addresses of the mesh and the camera, so both must stay where they are
  // until RenderAllModes has run. A failed ASSERT leaves only this helper: the test goes on with
  // nothing queued.
  void Queue(uint16_t mode, CMesh8& mesh, uint32_t subset, const D3DXMATRIX& world) {
    ASSERT_NE(FindRenderMode(mode), nullptr);
    FindRenderMode(mode)->AddRecord(&camera, &world, subset, &mesh);
  }
  // Returns the mode's live vector, which changes as records are queued or drawn. The cast to a
  // reference throws for a mode that is no CRenderMode, such as HIDE.
  const std::vector<CRenderRecord>& Records(uint16_t mode) {
    return dynamic_cast<CRenderMode&>(*FindRenderMode(mode)).GetRecords();
  }

  CCamera camera;
};

TEST(RenderRecordTest, DepthIsTheWorldZOfTheBoundingCentre) {
  const D3DXVECTOR3 centre(1, 2, 3);
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, D3DX_PI / 2);
  EXPECT_EQ(RecordDepth(centre, Identity()), 3.0f);
  EXPECT_EQ(RecordDepth(centre, Translation(0, 0, 10)), 13.0f);
  // A quarter turn about y carries x to -z, so the centre's x of 1 becomes depth -1. The tolerance
  // is needed because the cosine of a float's half pi is not exactly zero.
  EXPECT_NEAR(RecordDepth(centre, turn), -1.0f, 1e-5f);
  D3DXMATRIX almost = Identity();
  almost._42 = 5;  // only y moves: not the identity, the transform still gives z 3
  EXPECT_EQ(RecordDepth(centre, almost), 3.0f);
}

TEST_F(RenderQueueTest, RecordTakesDrawOrderDepthAndACopyOfTheWorld) {
  // Two different draw orders show that the record reads the order of the subset it was given:
  // subset 1 has 7. The depth is the centre's z of 3 plus the world's 10.
  CMesh8 mesh = FakeMesh("m", {0, 7}, D3DXVECTOR3(1, 2, 3));
  D3DXMATRIX world = Translation(0, 0, 10);
  Queue(RenderModeAlpha, mesh, 1, world);
  world._43 = 99;  // the record keeps its own copy
  ASSERT_EQ(Records(RenderModeAlpha).size(), 1u);
  const CRenderRecord& record = Records(RenderModeAlpha)[0];
  EXPECT_EQ(record.drawOrder, 7);
  EXPECT_EQ(record.depth, 13.0f);
  EXPECT_EQ(record.world._43, 10.0f);
  EXPECT_EQ(record.subset, 1u);
  EXPECT_EQ(record.camera, &camera);
  EXPECT_EQ(record.mesh, &mesh);
}

TEST_F(RenderQueueTest, SortOrderByModeKind) {
  struct Queued {
    const char* name;
    uint16_t drawOrder;
    float depth;
  };
  struct Case {
    const char* what;
    uint16_t mode;
    std::vector<Queued> queued;
    std::vector<std::string> drawn;
  };
  // The first two cases queue the same depths and differ only in the mode. In the next two the
  // depths alone would give the opposite result, so draw order must win. In the last, 0xFFFF would
  // be -1 if read as a signed 16-bit value and would come first.
  const Case cases[] = {
      {"alpha: depth ascending", RenderModeAlpha, {{"a", 0, 5}, {"b", 0, -2}, {"c", 0, 9}}, {"b", "a", "c"}},
      {"opaque: depth descending", RenderModeOpaque, {{"a", 0, 5}, {"b", 0, -2}, {"c", 0, 9}}, {"c", "a", "b"}},
      {"draw order first, alpha", RenderModeAlpha, {{"a", 1, -50}, {"b", 0, 50}}, {"b", "a"}},
      {"draw order first, opaque", RenderModeZDisOpaque, {{"a", 1, 50}, {"b", 0, -50}}, {"b", "a"}},
      {"draw order unsigned", RenderModeAdd, {{"a", 0xFFFF, 0}, {"b", 1, 0}}, {"b", "a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PassDraws().clear();
    std::vector<CMesh8> meshes;
    // All meshes are built before the first is queued: a growing vector moves its elements, and
    // records made earlier would point at the old places. With the identity as world, the centre's
    // z is the depth.
    for (const Queued& q : c.queued) meshes.push_back(FakeMesh(q.name, {q.drawOrder}, D3DXVECTOR3(0, 0, q.depth)));
    for (CMesh8& mesh : meshes) Queue(c.mode, mesh, 0, Identity());
    RenderAllModes();
    std::vector<std::string> drawn;
    for (const PassDraw& draw : PassDraws()) drawn.push_back(draw.mesh);
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_TRUE(Records(c.mode).empty());
  }
}

TEST(RenderRecordTest, DepthOrdersAreStrictWeakOrdersWithNaN) {
  // Two NaNs, so that they are also compared with each other and must come out as equivalent.
  const float depths[] = {NaN, -1.0f, 0.0f, 2.0f, NaN, std::numeric_limits<float>::infinity()};
  std::vector<CRenderRecord> records;
  const D3DXMATRIX world = Identity();
  for (uint16_t order = 0; order < 2; ++order) {
    // Null camera and mesh will do, since ordering needs just the draw order and the depth.
    for (float depth : depths) records.emplace_back(order, D3DXVECTOR3(0, 0, depth), nullptr, &world, 0, nullptr);
  }
  for (auto less : {&RecordDepthLess, &RecordDepthGreater}) {
    // With a plain < on depths, NaN would be equivalent to both -1 and 2 while -1 is less than 2.
    // Equivalence would then not be transitive, and std::sort has undefined behaviour with such a
    // comparison.
    auto equivalent = [&](const CRenderRecord& a, const CRenderRecord& b) { return !less(a, b) && !less(b, a); };
    for (const CRenderRecord& a : records) {
      EXPECT_FALSE(less(a, a));
      for (const CRenderRecord& b : records) {
        if (less(a, b)) {
          EXPECT_FALSE(less(b, a));
        }
        for (const CRenderRecord& c : records) {
          if (less(a, b) && less(b, c)) {
            EXPECT_TRUE(less(a, c));
          }
          if (equivalent(a, b) && equivalent(b, c)) {
            EXPECT_TRUE(equivalent(a, c));
          }
        }
      }
    }
  }
  // Numbers in their order, then the NaNs, inside each draw order.
  for (bool opaque : {false, true}) {
    std::vector<CRenderRecord> sorted = records;
    // NaNs come last in both directions, so the opaque order is not simply the alpha order
    // reversed.
    SortRenderRecords(sorted, opaque);
    std::vector<std::string> got;
    // Compared as text because a float NaN never equals another, which would make even a correct
    // result fail.
    for (const CRenderRecord& r : sorted) got.push_back(std::to_string(r.drawOrder) + ":" + std::to_string(r.depth));
    const std::vector<std::string> want =
        opaque ? std::vector<std::string>{"0:inf", "0:2.000000", "0:0.000000", "0:-1.000000", "0:nan", "0:nan",
                                          "1:inf", "1:2.000000", "1:0.000000", "1:-1.000000", "1:nan", "1:nan"}
               : std::vector<std::string>{"0:-1.000000", "0:0.000000", "0:2.000000", "0:inf", "0:nan", "0:nan",
                                          "1:-1.000000", "1:0.000000", "1:2.000000", "1:inf", "1:nan", "1:nan"};
    EXPECT_EQ(got, want) << (opaque ? "opaque" : "alpha");
  }
}

TEST_F(RenderQueueTest, ModesDrawInIdOrderUnderTheirStatesOnceEach) {
  D3D().fogEnabled = true;
  CMesh8 mesh = FakeMesh("m", {0}, D3DXVECTOR3(0, 0, 0));
  // Queued from the highest id to the lowest, so drawing in ascending order cannot come from the
  // order of queueing.
  const uint16_t ids[] = {RenderModeZDisAdd, RenderModeZWNAlphaNotCull, RenderModeAlpha, RenderModeZDisOpaque};
  for (uint16_t id : ids) {
    Queue(id, mesh, 0, Identity());
    Queue(id, mesh, 0, Identity());
  }
  RenderAllModes();
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::ApplyStateBlock"), 4u) << "once per mode with records";
  ASSERT_EQ(PassDraws().size(), 8u);
  struct Want {
    DWORD z, cull, fog, source, destination;
  };
  // Ascending ids: 1100, 2000, 2300, 4100.
  const Want want[] = {{0, D3DCULL_CCW, 1, D3DBLEND_ONE, D3DBLEND_ZERO},
                       {1, D3DCULL_CCW, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                       {1, D3DCULL_NONE, 0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                       {0, D3DCULL_NONE, 0, D3DBLEND_ONE, D3DBLEND_ONE}};
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const platform::D3DStateSnapshot& s = PassDraws()[i].state;
    // Each mode has two records, so draws 0 and 1 belong to want[0], 2 and 3 to want[1], and so
    // on.
    const Want& w = want[i / 2];
    EXPECT_EQ(s.RenderState(D3DRS_ZENABLE), w.z);
    EXPECT_EQ(s.RenderState(D3DRS_CULLMODE), w.cull);
    EXPECT_EQ(s.RenderState(D3DRS_FOGENABLE), w.fog);
    EXPECT_EQ(s.RenderState(D3DRS_SRCBLEND), w.source);
    EXPECT_EQ(s.RenderState(D3DRS_DESTBLEND), w.destination);
    EXPECT_EQ(PassDraws()[i].camera, &camera);
  }
  platform::ClearD3DCalls();
  PassDraws().clear();
  RenderAllModes();
  EXPECT_TRUE(PassDraws().empty()) << "records live for one frame";
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::ApplyStateBlock"), 0u);
}

TEST_F(RenderQueueTest, DeviceFogOffKeepsFogOffInEveryMode) {
  // The block of mode 1200 records fog as on; the device's own setting has to prevail over it when
  // the mode is applied.
  D3D().fogEnabled = false;
  CMesh8 mesh = FakeMesh("m", {0}, D3DXVECTOR3(0, 0, 0));
  Queue(RenderModeOpaque, mesh, 0, Identity());
  RenderAllModes();
  ASSERT_EQ(PassDraws().size(), 1u);
  EXPECT_EQ(PassDraws()[0].state.RenderState(D3DRS_FOGENABLE), 0u);
}

TEST_F(RenderQueueTest, HiddenModeDropsItsRecords) {
  CMesh8 mesh = FakeMesh("m", {0}, D3DXVECTOR3(0, 0, 0));
  Queue(RenderModeHide, mesh, 0, Identity());
  // Only the draws are checked, as Records would throw for this mode.
  RenderAllModes();
  EXPECT_TRUE(PassDraws().empty());
}

TEST_F(RenderQueueTest, FailedStateApplicationDropsTheFramesRecords) {
  CMesh8 mesh = FakeMesh("m", {0}, D3DXVECTOR3(0, 0, 0));
  Queue(RenderModeAlpha, mesh, 0, Identity());
  Queue(RenderModeAdd, mesh, 0, Identity());
  // Fails a single call, the first. Mode 2000 comes before 4000 and so meets the failure.
  platform::InjectD3DFailure("IDirect3DDevice8::ApplyStateBlock", D3DERR_INVALIDCALL);
  RenderAllModes();
  // The first mode (2000) failed: its record is gone, the next mode drew.
  ASSERT_EQ(PassDraws().size(), 1u);
  // Destination factor one belongs to the additive mode; the alpha mode would have left inverse
  // source alpha.
  EXPECT_EQ(PassDraws()[0].state.RenderState(D3DRS_DESTBLEND), DWORD{D3DBLEND_ONE});
  EXPECT_TRUE(Records(RenderModeAlpha).empty());
  PassDraws().clear();
  // The injected failure is used up by now, so a record that had survived the first frame would be
  // drawn here.
  RenderAllModes();
  EXPECT_TRUE(PassDraws().empty()) << "nothing carried over to the next frame";
}

TEST_F(RenderQueueTest, ModeWithoutStateBlockDropsItsRecords) {
  platform::InjectD3DFailure("IDirect3DDevice8::BeginStateBlock", D3DERR_INVALIDCALL);
  ASSERT_TRUE(RegisterRenderMode(4200, CRenderMode::Create(false, 1, 1, 1, 1, 0, 5, 6)));
  CMesh8 mesh = FakeMesh("m", {0}, D3DXVECTOR3(0, 0, 0));
  // A mode without a block still accepts records; they are discarded at render time, so they
  // cannot pile up over the frames.
  Queue(4200, mesh, 0, Identity());
  RenderAllModes();
  EXPECT_TRUE(PassDraws().empty());
  EXPECT_TRUE(Records(4200).empty());
}

TEST_F(RenderQueueTest, RecordStorageIsKeptBetweenFrames) {
  CMesh8 mesh = FakeMesh("m", {0}, D3DXVECTOR3(0, 0, 0));
  // Twenty records make the vector grow beyond a trivial size, so giving the storage back after
  // the frame would show in the capacity.
  for (int i = 0; i < 20; ++i) Queue(RenderModeAlpha, mesh, 0, Identity());
  const size_t capacity = Records(RenderModeAlpha).capacity();
  RenderAllModes();
  EXPECT_TRUE(Records(RenderModeAlpha).empty());
  EXPECT_EQ(Records(RenderModeAlpha).capacity(), capacity);
}

}  // namespace
