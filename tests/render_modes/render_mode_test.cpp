// The registry of render modes: the built-in set in id order with the states
// each records, names, double registration, re-initialisation, and the state
// blocks carried over a device reset.
#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "device_fixture.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornRenderMode.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// Each test gets a fresh device with the built-in modes registered on it, then works through the
// free functions of the registry. Tests that add a mode or a name need no clean-up of their own,
// as the device's end empties both tables.
class RenderModeTest : public device_test::DeviceTest {
 protected:
  // The service goes in before the device starts, because the start is what registers the built-in
  // modes. The base fixture must be set up before either.
  void SetUp() override {
    DeviceTest::SetUp();
    InstallRenderModeService();
    ASSERT_TRUE(StartDevice(NewBuilder()));
  }
  IDirect3DDevice8* Device() { return D3D().device.get(); }
};

// A mode that adds nothing to the base class but a destructor that reports itself, so a test can
// tell when the registry deletes it.
class Tracked : public CRenderModeBase {
 public:
  // The flag outlives the test body: a mode still registered is deleted when
  // the fixture ends the device.
  explicit Tracked(std::shared_ptr<bool> deleted) : deleted(std::move(deleted)) {}
  ~Tracked() override { *deleted = true; }
  std::shared_ptr<bool> deleted;
};

TEST_F(RenderModeTest, DeviceStartRegistersBuiltInModesInIdOrderWithStateBlocks) {
  const std::vector<uint16_t> expected = {0, 1100, 1200, 1300, 2000, 2100, 2200, 2300, 3000, 4000, 4100};
  EXPECT_EQ(GetRenderModeIds(), expected);
  for (uint16_t id : expected) {
    ASSERT_NE(FindRenderMode(id), nullptr) << id;
    // HIDE has a block as well, although it is not a CRenderMode: the base class is enough to get
    // one.
    EXPECT_NE(FindRenderMode(id)->GetStateBlock(), NoStateBlock) << id;
  }
  // The loop above has shown that id 0 is registered, so a null here speaks of the mode's type and
  // not of a missing entry.
  EXPECT_EQ(dynamic_cast<CRenderMode*>(FindRenderMode(0)), nullptr) << "HIDE is a plain base mode";
  // 1000 lies between the ids 0 and 1100, so the lookup has to match exactly and may not fall to a
  // neighbour.
  EXPECT_EQ(FindRenderMode(1000), nullptr);
}

TEST_F(RenderModeTest, StateBlocksHoldEachModesStates) {
  struct Row {
    uint16_t id;
    bool opaque;
    DWORD z, zWrite, blend, cull, fog, source, destination;
  };
  // The columns follow Row, with Direct3D's own numbers: cull 3 is D3DCULL_CCW and 1 is
  // D3DCULL_NONE; blend factors 1, 2, 3, 5 and 6 are zero, one, source colour, source alpha and
  // inverse source alpha. Thus 3000 has source 1 and destination 3, which gives source * 0 +
  // destination * source colour, a multiplication.
  const Row rows[] = {
      {1100, true, 0, 0, 0, 3, 1, 2, 1}, {1200, true, 1, 1, 0, 3, 1, 2, 1}, {1300, true, 1, 1, 0, 1, 1, 2, 1},
      {2000, false, 1, 1, 1, 3, 1, 5, 6}, {2100, false, 1, 1, 1, 1, 1, 5, 6}, {2200, false, 1, 0, 1, 3, 1, 5, 6},
      {2300, false, 1, 0, 1, 1, 0, 5, 6}, {3000, false, 1, 0, 1, 1, 0, 1, 3}, {4000, false, 1, 0, 1, 1, 0, 2, 2},
      {4100, false, 0, 0, 1, 1, 0, 2, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    auto* mode = dynamic_cast<CRenderMode*>(FindRenderMode(row.id));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->IsOpaqueOrder(), row.opaque);
    // Scribble over the states, then let the block put them back.
    const D3DRENDERSTATETYPE states[] = {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_CULLMODE,
                                         D3DRS_FOGENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND};
    // No row expects 77, so a state which the block fails to set shows up as a mismatch instead of
    // passing on a value left by the row before.
    for (D3DRENDERSTATETYPE state : states) Device()->SetRenderState(state, 77);
    Device()->SetRenderState(D3DRS_LIGHTING, 77);
    ASSERT_EQ(Device()->ApplyStateBlock(mode->GetStateBlock()), D3D_OK);
    const platform::D3DStateSnapshot now = platform::D3DCurrentState(Device());
    // The order must match states[] above, since the loop pairs the two arrays by index.
    const DWORD want[] = {row.z, row.zWrite, row.blend, row.cull, row.fog, row.source, row.destination};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(now.RenderState(states[i]), want[i]) << "state " << states[i];
    EXPECT_NE(now.RenderState(D3DRS_LIGHTING), 77u) << "the device's default states are part of the block";
  }
}

TEST_F(RenderModeTest, NameTable) {
  // Eleven modes with two names each, a word and a REND number, make 22; DEFAULT, a third name for
  // 2000, makes 23.
  EXPECT_EQ(GetRenderModeNames().size(), 23u);
  EXPECT_EQ(GetDefaultRenderMode(), 2000);
  const std::pair<const char*, uint16_t> names[] = {
      {"HIDE", 0},        {"REND00", 0},       {"ZDISOPAQUE", 1100}, {"REND01", 1100}, {"OPAQUE", 1200},
      {"REND02", 1200},   {"OPAQUENOTCULL", 1300}, {"REND03", 1300}, {"ALPHA", 2000},  {"REND04", 2000},
      {"DEFAULT", 2000},  {"ALPHANOTCULL", 2100}, {"REND05", 2100}, {"ZWNALPHA", 2200}, {"REND06", 2200},
      {"ZWNALPHANOTCULL", 2300}, {"REND07", 2300}, {"MUL", 3000},   {"REND08", 3000}, {"ADD", 4000},
      {"REND09", 4000},   {"ZDISADD", 4100},   {"REND10", 4100},
  };
  for (const auto& [name, id] : names) {
    auto found = GetRenderModeNames().find(name);
    ASSERT_NE(found, GetRenderModeNames().end()) << name;
    EXPECT_EQ(found->second, id) << name;
  }
  // A taken name is refused and keeps its old id, even when the new id belongs to a registered
  // mode.
  EXPECT_FALSE(RegisterRenderModeName("ALPHA", 1200));
  EXPECT_EQ(GetRenderModeNames().at("ALPHA"), 2000);
  // No mode has the id 4200 in this test: the name table does not ask for one.
  EXPECT_TRUE(RegisterRenderModeName("MINE", 4200));
}

TEST_F(RenderModeTest, RegisteringAnIdTwiceKeepsTheFirstAndDeletesTheSecond) {
  auto firstDeleted = std::make_shared<bool>(false), secondDeleted = std::make_shared<bool>(false);
  Tracked* first = new Tracked(firstDeleted);
  EXPECT_TRUE(RegisterRenderMode(4200, first));
  // The block is recorded during registration when the device is running, not put off until the
  // first frame.
  EXPECT_NE(first->GetStateBlock(), NoStateBlock);
  // The registry owns the pointer even when it refuses it, so the caller must neither use nor
  // delete a mode after a false result.
  EXPECT_FALSE(RegisterRenderMode(4200, new Tracked(secondDeleted)));
  EXPECT_TRUE(*secondDeleted);
  EXPECT_FALSE(*firstDeleted);
  EXPECT_EQ(FindRenderMode(4200), first);
  // A null mode is refused without leaving an entry behind.
  EXPECT_FALSE(RegisterRenderMode(4300, nullptr));
  EXPECT_EQ(FindRenderMode(4300), nullptr);
}

TEST_F(RenderModeTest, InitializingAgainLeavesOnlyTheBuiltInSet) {
  auto deleted = std::make_shared<bool>(false);
  ASSERT_TRUE(RegisterRenderMode(4200, new Tracked(deleted)));
  ASSERT_TRUE(RegisterRenderModeName("MINE", 4200));
  InitializeRenderModes();
  // The earlier modes are deleted, not just forgotten, so a pointer obtained before the call must
  // not be used after it.
  EXPECT_TRUE(*deleted);
  EXPECT_EQ(FindRenderMode(4200), nullptr);
  EXPECT_EQ(GetRenderModeIds().size(), 11u);
  EXPECT_EQ(GetRenderModeNames().size(), 23u);
}

TEST_F(RenderModeTest, FailedBeginStateBlockLeavesTheModeWithoutBlock) {
  // Injected after SetUp, so the built-in modes already have their blocks and the failure meets
  // the new mode. Registration still succeeds; only the block is absent.
  platform::InjectD3DFailure("IDirect3DDevice8::BeginStateBlock", D3DERR_INVALIDCALL);
  ASSERT_TRUE(RegisterRenderMode(4200, CRenderMode::Create(false, 1, 1, 1, 1, 0, 5, 6)));
  EXPECT_EQ(FindRenderMode(4200)->GetStateBlock(), NoStateBlock);
}

TEST_F(RenderModeTest, EmptyModesApplyNoStates) {
  // Forgets the calls made while the device started, so the counts below come from RenderAllModes
  // alone.
  platform::ClearD3DCalls();
  RenderAllModes();
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::ApplyStateBlock"), 0u);
  EXPECT_EQ(platform::D3DDraws().size(), 0u);
}

TEST_F(RenderModeTest, StateBlocksAreDroppedBeforeAResetAndRecordedAfterIt) {
  std::map<uint16_t, DWORD> before;
  for (uint16_t id : GetRenderModeIds()) before[id] = FindRenderMode(id)->GetStateBlock();
  platform::ClearD3DCalls();
  platform::LoseD3DDevice(Device());
  EXPECT_FALSE(D3D().TestCooperativeLevel());
  EXPECT_EQ(FindRenderMode(2000)->GetStateBlock(), before[2000]) << "nothing happens while the device is lost";
  platform::MakeD3DDeviceResettable(Device());
  // The reset happens inside this call, yet it still returns false. The old blocks are deleted and
  // the new ones recorded before it returns.
  EXPECT_FALSE(D3D().TestCooperativeLevel());
  std::set<DWORD> deleted;
  for (const platform::D3DCall& call : platform::D3DCalls()) {
    // The argument is the block's token. A set is enough here: it shows that a token was deleted,
    // not how many times.
    if (call.method == "IDirect3DDevice8::DeleteStateBlock") deleted.insert(call.Arg(0));
  }
  for (const auto& [id, token] : before) {
    SCOPED_TRACE(id);
    EXPECT_EQ(deleted.count(token), 1u) << "old block deleted before the reset";
    EXPECT_NE(FindRenderMode(id)->GetStateBlock(), NoStateBlock);
    EXPECT_NE(FindRenderMode(id)->GetStateBlock(), token) << "recorded again after it";
  }
  // A new token alone does not prove that the block holds the right states, so one is applied and
  // a state read back.
  auto* alpha = dynamic_cast<CRenderMode*>(FindRenderMode(2000));
  ASSERT_EQ(Device()->ApplyStateBlock(alpha->GetStateBlock()), D3D_OK);
  EXPECT_EQ(platform::D3DCurrentState(Device()).RenderState(D3DRS_SRCBLEND), DWORD{D3DBLEND_SRCALPHA});
}

TEST_F(RenderModeTest, DeviceEndEmptiesTheRegistry) {
  platform::ClearD3DCalls();
  D3D().Terminate();
  EXPECT_TRUE(GetRenderModeIds().empty());
  EXPECT_TRUE(GetRenderModeNames().empty());
  EXPECT_EQ(GetDefaultRenderMode(), 0);
  // One block for each of the eleven modes is the lower bound; further deletions during the
  // device's end do not matter.
  EXPECT_GE(platform::CountD3DCalls("IDirect3DDevice8::DeleteStateBlock"), 11u);
}

}  // namespace
