/*
 * Checks how draw passes fill a mesh's vertex buffer from its poses and then draw one subset of
 * it. Most tests build a small mesh, change its pass, emissive colour or frame, call Prepare or
 * Draw, and then read the vertices back or look through the recorded Direct3D calls. Such a change
 * only marks subsets, and the next Prepare does the filling, so the order of calls matters.
 * Building a mesh fills its buffer as well, so tests that count calls empty the log after
 * building. The last tests cover the list of passes that lives and ends with the device, and the
 * colour arithmetic by itself.
 */
#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dx/dx8_3d/vornDrawPass.h"
#include "mesh_fixture.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace meshes_test {
namespace {

constexpr D3DCOLOR Black = 0xFF000000;
constexpr D3DCOLOR White = 0xFFFFFFFF;
constexpr D3DCOLORVALUE Half{0.5f, 0.5f, 0.5f, 0.5f};
constexpr D3DCOLORVALUE Red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr D3DCOLORVALUE One{1.0f, 1.0f, 1.0f, 1.0f};

using DrawPassTest = MeshTest;

// The static passes differ only in the colour they write: the pose's own, the emissive one, or the
// product of both. Positions and texture coordinates must come through unchanged.
TEST_F(DrawPassTest, StaticKindsFillOnlyTheSubsetsVerticesWithTheirColourRule) {
  const struct {
    const char* what;
    // A function and not a finished pass, because each mesh takes over a newly made one through
    // its smart pointer.
    std::function<CDrawPass*()> make;
    D3DCOLOR poseColour;
    D3DCOLORVALUE emissive;
    // Half packs as 0x7F, since 0.5 x 255 = 127.5 loses its fraction. Modulating scales each
    // component by 256 and shifts the product back: 0xFF x 128 >> 8 = 0x7F, and a factor of 1
    // changes nothing.
    D3DCOLOR expected;
  } cases[] = {
      {"copy", [] { return new CCopyPass; }, 0x80402010, Half, 0x80402010},
      {"emissive red", [] { return new CEmissivePass; }, 0x80402010, Red, 0xFFFF0000},
      {"emissive half", [] { return new CEmissivePass; }, 0x80402010, Half, 0x7F7F7F7F},
      {"modulate by one", [] { return new CModulatePass; }, 0x80402010, One, 0x80402010},
      {"modulate white by half", [] { return new CModulatePass; }, White, Half, 0x7F7F7F7F},
      {"modulate by red", [] { return new CModulatePass; }, White, Red, 0xFFFF0000},
  };
  for (const auto& c : cases) {
    CMesh8 mesh = BuildMesh(TwoSubsetParts({c.poseColour}));
    // A mesh with one pose starts with the copy pass, which is the one that filled the buffer when
    // the mesh was built.
    ASSERT_NE(dynamic_cast<CCopyPass*>(mesh.drawPass.get()), nullptr) << c.what;
    mesh.SetEmissive(c.emissive.r, c.emissive.g, c.emissive.b, c.emissive.a, AllSubsets);
    mesh.SetDrawPass(VTL::smart_ptr<CDrawPass>(c.make()));
    // Only subset 0 is prepared, so the vertices of subset 1 must still hold the earlier upload.
    mesh.drawPass->Prepare(0, mesh);
    const std::vector<MeshVertex> vertices = ReadVertices(mesh);
    ASSERT_EQ(vertices.size(), 6u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(vertices[i].diffuse, c.expected) << c.what << " vertex " << i;
      EXPECT_EQ(vertices[i].x, static_cast<float>(i)) << c.what;
      EXPECT_EQ(vertices[i].v, static_cast<float>(i)) << c.what;
    }
    // Subset 1 keeps what the mesh's own copy pass uploaded when it was built.
    for (int i = 3; i < 6; ++i) EXPECT_EQ(vertices[i].diffuse, c.poseColour) << c.what << " vertex " << i;
  }
}

// Positions are blended in each of these cases. In the mode, bit 0 adds the colours and bit 1 the
// texture coordinates; a part that is not blended stays as in the first pose of the pair.
TEST_F(DrawPassTest, AnimatedKindsBlendThePosePairByMode) {
  // Keys at frames 0 (P0) and 2 (P1): frame 1 is halfway from pose 0 to pose 1.
  MeshParts parts = TwoSubsetParts({Black, White});
  parts.motions = {{{0, "P0"}, {2, "P1"}}};
  const struct {
    const char* what;
    std::function<CDrawPass*()> make;
    // Black to white at one half gives 0xFF7F7F7F. Modulating that by one half gives 0x7F3F3F3F,
    // since 0x7F x 128 >> 8 = 0x3F. Without the colour bit the black pose is modulated, and only
    // alpha changes, to 0x7F.
    D3DCOLOR colour;
    float u;
  } cases[] = {
      {"copy, positions", [] { return new CCopyMorphPass(0x80000000); }, Black, 0.0f},
      {"copy, colours", [] { return new CCopyMorphPass(0x80000001); }, 0xFF7F7F7F, 0.0f},
      {"copy, texture", [] { return new CCopyMorphPass(0x80000002); }, Black, 0.5f},
      {"copy, all", [] { return new CCopyMorphPass(0x80000003); }, 0xFF7F7F7F, 0.5f},
      {"emissive, colours", [] { return new CEmissiveMorphPass(0x80000001); }, 0x7F7F7F7F, 0.0f},
      {"modulate, all", [] { return new CModulateMorphPass(0x80000003); }, 0x7F3F3F3F, 0.5f},
      {"modulate, positions", [] { return new CModulateMorphPass(false, false); }, 0x7F000000, 0.0f},
  };
  for (const auto& c : cases) {
    CMesh8 mesh = BuildMesh(parts);
    ASSERT_NE(dynamic_cast<CCopyMorphPass*>(mesh.drawPass.get()), nullptr) << c.what;
    mesh.SetEmissive(0.5f, 0.5f, 0.5f, 0.5f, AllSubsets);
    mesh.SetDrawPass(VTL::smart_ptr<CDrawPass>(c.make()));
    mesh.SetFrame(1);
    // A frame change refills every subset, whichever is asked for.
    mesh.drawPass->Prepare(1, mesh);
    const std::vector<MeshVertex> vertices = ReadVertices(mesh);
    ASSERT_EQ(vertices.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      // Pose 1 lies 10 further along x, so half-way every vertex has moved by 5.
      EXPECT_EQ(vertices[i].x, 5.0f + i) << c.what << " vertex " << i;
      EXPECT_EQ(vertices[i].diffuse, c.colour) << c.what << " vertex " << i;
      EXPECT_EQ(vertices[i].u, c.u) << c.what << " vertex " << i;
      EXPECT_EQ(vertices[i].v, static_cast<float>(i)) << c.what;
    }
  }
}

// Covers the two cases with nothing to blend: a frame whose poses are the same, and a mesh that
// has poses but no motion.
TEST_F(DrawPassTest, AFrameOfOnePoseIsCopiedAndAMeshWithoutMotionsUsesPoseZero) {
  MeshParts parts = TwoSubsetParts({Black, White});
  parts.motions = {{{0, "P0"}, {2, "P1"}}};
  CMesh8 animated = BuildMesh(parts);
  animated.SetDrawPass(VTL::smart_ptr<CDrawPass>(new CCopyMorphPass(0x80000003)));
  animated.SetFrame(2);  // t 0, poses 1 and 1
  animated.drawPass->Prepare(0, animated);
  // Every vertex shows pose 1 unmixed, white with u 1, although the mode asks for blending.
  for (const MeshVertex& v : ReadVertices(animated)) {
    EXPECT_EQ(v.diffuse, White);
    EXPECT_EQ(v.u, 1.0f);
  }

  parts.motions.clear();
  CMesh8 still = BuildMesh(parts);
  // The morph pass is chosen by the number of poses, so a mesh without motions has it too and
  // shows pose 0.
  ASSERT_NE(dynamic_cast<CCopyMorphPass*>(still.drawPass.get()), nullptr);
  for (const MeshVertex& v : ReadVertices(still)) EXPECT_EQ(v.diffuse, Black);
}

TEST_F(DrawPassTest, FillsOnlyAfterAChange) {
  MeshParts parts = TwoSubsetParts({Black, White});
  parts.motions = {{{0, "P0"}, {4, "P1"}}};
  CMesh8 mesh = BuildMesh(parts);
  // Each fill locks the vertex buffer once, so the number of locks is the number of fills.
  const auto locks = [] { return platform::CountD3DCalls("IDirect3DVertexBuffer8::Lock"); };
  platform::ClearD3DCalls();
  mesh.drawPass->Prepare(0, mesh);
  EXPECT_EQ(locks(), 0u) << "nothing changed since the mesh was built";
  mesh.NextFrame(false);
  // The first Prepare after the frame change fills all subsets, so the second one, for subset 1,
  // finds nothing left to do.
  mesh.drawPass->Prepare(0, mesh);
  mesh.drawPass->Prepare(1, mesh);
  EXPECT_EQ(locks(), 1u) << "one fill of every subset per frame change";
  // The last argument limits the change to subset 1. Its mark stays until that subset itself is
  // prepared.
  mesh.SetEmissive(1, 0, 0, 1, 1);
  mesh.drawPass->Prepare(0, mesh);
  EXPECT_EQ(locks(), 1u) << "subset 0 was not marked";
  mesh.drawPass->Prepare(1, mesh);
  EXPECT_EQ(locks(), 2u);
}

// Checks which bytes a fill locks and with which flags, because a wrong pair of these could
// destroy vertices that were to be kept.
TEST_F(DrawPassTest, AFillLocksOnlyItsSubsetsVerticesAndAFillOfEverySubsetTakesFreshStorage) {
  MeshParts parts = TwoSubsetParts({Black, White});  // subset 0 names vertices 0-2, subset 1 vertices 3-5
  parts.motions = {{{0, "P0"}, {4, "P1"}}};
  CMesh8 mesh = BuildMesh(parts);
  struct Lock {
    // Offset and size are in bytes. A vertex has 24: three floats of position, a packed colour and
    // two texture coordinates.
    DWORD offset, size, flags;
    bool operator==(const Lock& o) const { return offset == o.offset && size == o.size && flags == o.flags; }
  };
  const auto locks = [] {
    std::vector<Lock> made;
    for (const platform::D3DCall& call : platform::D3DCalls())
      if (call.method == "IDirect3DVertexBuffer8::Lock") made.push_back({call.Arg(1), call.Arg(2), call.Arg(3)});
    return made;
  };
  platform::ClearD3DCalls();
  mesh.SetEmissive(1, 0, 0, 1, 1);
  mesh.drawPass->Prepare(1, mesh);  // the marked subset alone: after the draws made before
  // Subset 1 starts at vertex 3, byte 72, and covers 72 bytes. The lock must not discard, because
  // the vertices of subset 0 in the same buffer are still needed.
  EXPECT_EQ(locks(), (std::vector<Lock>{{3 * 24, 3 * 24, 0}}));
  platform::ClearD3DCalls();
  mesh.NextFrame(false);
  mesh.drawPass->Prepare(0, mesh);  // a new frame fills every subset
  // Here all 6 vertices are rewritten, so the old contents may be thrown away. Discarding lets the
  // driver hand out new memory instead of waiting for draws that still read the old.
  EXPECT_EQ(locks(), (std::vector<Lock>{{0, 6 * 24, D3DLOCK_DISCARD}}));

  CMesh8 still = BuildMesh(TwoSubsetParts({Black}));
  still.SetDrawPass(VTL::smart_ptr<CDrawPass>(new CEmissivePass));
  platform::ClearD3DCalls();
  // A new pass marks every subset, yet only the one asked for is filled, again without discarding.
  still.drawPass->Prepare(0, still);
  EXPECT_EQ(locks(), (std::vector<Lock>{{0, 3 * 24, 0}}));
}

// A fill that cannot lock the buffer must not stop the frame: the draw still goes out, with the
// vertices of the last successful fill.
TEST_F(DrawPassTest, AFailedLockLeavesTheSubsetUnfilledAndStillDraws) {
  CMesh8 mesh = BuildMesh(TwoSubsetParts({Black}));
  mesh.SetDrawPass(VTL::smart_ptr<CDrawPass>(new CEmissivePass));
  mesh.SetEmissive(1, 0, 0, 1, AllSubsets);
  platform::InjectD3DFailure("IDirect3DVertexBuffer8::Lock", D3DERR_INVALIDCALL);
  // Empties the call log only. The injected failure stays in force, as the black vertex checked at
  // the end shows.
  platform::ClearD3DCalls();
  D3D().device->BeginScene();
  mesh.drawPass->Draw(0, mesh, camera, identity);
  D3D().device->EndScene();
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::DrawIndexedPrimitive"), 1u);
  // A successful fill would have made this 0xFFFF0000.
  EXPECT_EQ(ReadVertices(mesh)[0].diffuse, Black);
}

// Pins down the whole sequence of device calls for one subset, from the vertex format to the
// draws.
TEST_F(DrawPassTest, DrawSetsTransformsBuffersAndOneDrawPerRun) {
  // Faces 0 and 2 belong to subset 0, face 1 to subset 1.
  MeshParts parts = TwoSubsetParts({Black});
  // The third face reuses the vertices of subset 0 in reverse. The face of subset 1 lies between
  // the two of subset 0, so these form two runs and need two draws.
  parts.indices = {0, 1, 2, 3, 4, 5, 2, 1, 0};
  parts.faceSubsets = {0, 1, 0};
  CMesh8 mesh = BuildMesh(parts);
  // A projection and a world matrix of the test's own, so the comparisons below cannot succeed
  // with values left from earlier.
  camera.SetPerspective(1.0f, 100.0f, 45.0f, 640, 480);
  D3DXMATRIX world;
  D3DXMatrixTranslation(&world, 1.0f, 2.0f, 3.0f);
  platform::ClearD3DCalls();
  IDirect3DDevice8* device = D3D().device.get();
  device->BeginScene();
  mesh.drawPass->Draw(0, mesh, camera, world);
  device->EndScene();

  std::vector<std::string> names = platform::D3DCallNames("IDirect3DDevice8::");
  ASSERT_GE(names.size(), 2u);
  // Cuts off the first and last name, the calls that begin and end the scene.
  names = std::vector<std::string>(names.begin() + 1, names.end() - 1);  // within the scene
  const std::vector<std::string> expected = {
      "IDirect3DDevice8::SetVertexShader",      "IDirect3DDevice8::SetTransform",
      "IDirect3DDevice8::SetTransform",         "IDirect3DDevice8::SetTransform",
      "IDirect3DDevice8::SetTexture",           "IDirect3DDevice8::SetTextureStageState",
      "IDirect3DDevice8::SetTextureStageState", "IDirect3DDevice8::SetIndices",
      "IDirect3DDevice8::SetStreamSource",      "IDirect3DDevice8::DrawIndexedPrimitive",
      "IDirect3DDevice8::DrawIndexedPrimitive"};
  EXPECT_EQ(names, expected);
  std::vector<platform::D3DCall> transforms, draws;
  for (const platform::D3DCall& call : platform::D3DCalls()) {
    if (call.method == "IDirect3DDevice8::SetVertexShader") {
      // The vertex format: position (0x002), diffuse colour (0x040) and one set of texture
      // coordinates (0x100).
      EXPECT_EQ(call.Arg(0), 0x142u);
    }
    if (call.method == "IDirect3DDevice8::SetTransform") transforms.push_back(call);
    if (call.method == "IDirect3DDevice8::SetStreamSource") {
      EXPECT_EQ(call.Arg(2), 24u);
    }
    if (call.method == "IDirect3DDevice8::DrawIndexedPrimitive") draws.push_back(call);
  }
  ASSERT_EQ(transforms.size(), 3u);
  EXPECT_EQ(transforms[0].Arg(0), static_cast<DWORD>(D3DTS_WORLD));
  EXPECT_EQ(transforms[1].Arg(0), static_cast<DWORD>(D3DTS_PROJECTION));
  EXPECT_EQ(transforms[2].Arg(0), static_cast<DWORD>(D3DTS_VIEW));
  ASSERT_EQ(draws.size(), 2u);
  // First index and number of triangles for each run. Face 2 starts at index 2 x 3 = 6.
  const DWORD runs[2][2] = {{0, 1}, {6, 1}};
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(draws[r].Arg(0), static_cast<DWORD>(D3DPT_TRIANGLELIST));
    EXPECT_EQ(draws[r].Arg(1), 0u);
    // Both draws declare the full range of 6 vertices from 0, not just those the run uses.
    EXPECT_EQ(draws[r].Arg(2), 6u);
    EXPECT_EQ(draws[r].Arg(3), runs[r][0]);
    EXPECT_EQ(draws[r].Arg(4), runs[r][1]);
  }
  const std::vector<platform::D3DDraw> recorded = platform::D3DDraws();
  ASSERT_EQ(recorded.size(), 2u);
  // The draw record holds the state in force at that moment, which shows that the matrices and
  // buffers were set before the draw and not merely at some point.
  EXPECT_EQ(0, std::memcmp(&recorded[0].state.world, &world, sizeof(world)));
  EXPECT_EQ(0, std::memcmp(&recorded[0].state.projection, &camera.GetProjectionMatrix(), sizeof(D3DMATRIX)));
  EXPECT_EQ(recorded[0].state.streamSource, platform::D3DLabelOf(mesh.vertexBuffer->GetVertexBuffer()));
  EXPECT_EQ(recorded[0].state.indices, platform::D3DLabelOf(mesh.GetMeshData().indexBuffer.get()));
}

// One pose gives the plain copy pass; more than one gives the morph pass, whose default mode
// blends positions only.
TEST_F(DrawPassTest, DefaultPassFollowsThePoseCount) {
  CMesh8 still = BuildMesh(TwoSubsetParts({Black}));
  EXPECT_NE(dynamic_cast<CCopyPass*>(still.drawPass.get()), nullptr);
  CMesh8 animated = BuildMesh(TwoSubsetParts({Black, White}));
  auto* morph = dynamic_cast<CCopyMorphPass*>(animated.drawPass.get());
  ASSERT_NE(morph, nullptr);
  EXPECT_EQ(morph->GetMode(), 0x80000000u);
}

TEST_F(DrawPassTest, DeviceStartRegistersTheFifteenPassesInOrder) {
  const auto& passes = GetDrawPasses();
  ASSERT_EQ(passes.size(), 15u);
  // The low two bits of the mode tell the four variants of a morph pass apart. A pass of another
  // class becomes "?", so it shows up in the comparison.
  const auto kind = [](CDrawPass* pass) -> std::string {
    if (dynamic_cast<CCopyPass*>(pass)) return "copy";
    if (dynamic_cast<CEmissivePass*>(pass)) return "emissive";
    if (dynamic_cast<CModulatePass*>(pass)) return "modulate";
    if (auto* p = dynamic_cast<CCopyMorphPass*>(pass)) return "copy morph " + std::to_string(p->GetMode() & 3);
    if (auto* p = dynamic_cast<CEmissiveMorphPass*>(pass)) return "emissive morph " + std::to_string(p->GetMode() & 3);
    if (auto* p = dynamic_cast<CModulateMorphPass*>(pass)) return "modulate morph " + std::to_string(p->GetMode() & 3);
    return "?";
  };
  std::vector<std::string> kinds;
  for (const auto& pass : passes) kinds.push_back(kind(pass.get()));
  const std::vector<std::string> expected = {
      "copy",             "emissive",         "modulate",         "copy morph 3",     "copy morph 1",
      "copy morph 2",     "copy morph 0",     "emissive morph 3", "emissive morph 1", "emissive morph 2",
      "emissive morph 0", "modulate morph 3", "modulate morph 1", "modulate morph 2", "modulate morph 0"};
  EXPECT_EQ(kinds, expected);
  for (const auto& pass : passes) {
    if (auto* p = dynamic_cast<CMeshPartPass*>(pass.get())) {
      // With the two blend bits masked off, the remaining mode must be exactly 0x80000000.
      EXPECT_EQ(p->GetMode() & ~3u, 0x80000000u);
    }
  }
}

// Writes down the device events it is told of, in order, and otherwise behaves as a copy pass.
class TrackingPass : public CCopyPass {
 public:
  explicit TrackingPass(std::vector<std::string>& calls) : calls(calls) {}
  void OnLostDevice() override { calls.push_back("lost"); }
  void OnResetDevice() override { calls.push_back("reset"); }
  // Held by reference and owned by the test, so the list has to outlive the pass's registration.
  std::vector<std::string>& calls;
};

// Follows one registered pass through registration, a lost and restored device, and the end of the
// device.
TEST_F(DrawPassTest, RegisteredPassesHearOfLossAndResetAndLeaveWithTheDevice) {
  std::vector<std::string> calls;
  RegisterDrawPass(new TrackingPass(calls));
  EXPECT_EQ(calls, std::vector<std::string>{"reset"}) << "registering tells the pass the device is ready";
  calls.clear();

  IDirect3DDevice8* device = D3D().device.get();
  platform::LoseD3DDevice(device);
  platform::MakeD3DDeviceResettable(device);
  platform::ClearD3DCalls();
  // This one call notices the loss, warns the passes, resets the device and tells them again, yet
  // still reports false. "lost" has to come first, because Direct3D 8 refuses a reset while
  // resources in the default pool are still held.
  EXPECT_FALSE(D3D().TestCooperativeLevel());
  EXPECT_EQ(calls, (std::vector<std::string>{"lost", "reset"}));
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::Reset"), 1u);

  calls.clear();
  D3D().Terminate();
  // Shutting down sends "lost" without a later "reset", and empties the list of passes.
  EXPECT_EQ(calls, std::vector<std::string>{"lost"});
  EXPECT_TRUE(GetDrawPasses().empty());
}

TEST(DrawPassColours, RulesAtTheirEdges) {
  // Each component moves by its difference times t in 256ths: 255 x 128 >> 8 = 127, which is 0x7F.
  EXPECT_EQ(BlendColour(0x00000000, 0xFFFFFFFF, 0.5f), 0x7F7F7F7Fu);
  // Downwards the product is -255 x 128, and the shift rounds it towards minus infinity, to -128.
  // So 255 - 128 = 0x7F; a division that cuts towards zero would give 0x80.
  EXPECT_EQ(BlendColour(0xFFFFFFFF, 0x00000000, 0.5f), 0x7F7F7F7Fu) << "arithmetic shift of a negative product";
  EXPECT_EQ(BlendColour(0x12345678, 0x9ABCDEF0, 0.0f), 0x12345678u);
  EXPECT_EQ(EmissiveColour({0.0f, 0.0f, 1.0f, 1.0f}), 0xFF0000FFu);
  // Components above 1 keep the low 8 bits of their products.
  EXPECT_EQ(ModulateColour(0x00000080, {0.5f, 0.5f, 3.0f, 1.0f}), 0x00000080u);  // 0x80 x 768 >> 8 = 0x180
  EXPECT_EQ(EmissiveColour({NAN, 0.0f, 0.0f, 1.0f}), 0xFF000000u) << "a colour that is not a number packs as 0";
}

}  // namespace
}  // namespace meshes_test
