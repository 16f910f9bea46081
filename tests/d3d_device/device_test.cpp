/*
 * Takes the single device object through start, loss, reset and end on the recording backend, and
 * compares the order of service calls, the log and the recorded device calls. Settings and fake
 * adapters are put in place before the start, because the device is built from them. A loss is
 * staged in steps: the device is lost, then made resettable, and TestCooperativeLevel is called
 * after each step to move it on. The groups at the end check geometry, frustum and control-word
 * helpers without a device.
 */
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "dx/dx8_3d/vornD3D8Step.h"
#include "dx/dx8_3d/vornViewFrustum.h"

#include <platform/fpu.h>
#include <platform/paths.h>

#include <cfloat>
#include <cmath>
#include <filesystem>

using namespace vornSDK;

namespace device_test {
namespace {

using Calls = std::vector<std::string>;

// Textures and RenderToSurface get no Initialize but do get a Release, and TexturePixels the other
// way round. The order at the end is a fixed one of its own, not the reverse of the start.
TEST_F(DeviceTest, ServicesAtStartAndEndInTheirOrders) {
  InstallRecordingServices();
  ASSERT_TRUE(StartDevice(NewBuilder()));
  EXPECT_EQ(ServiceCalls(), (Calls{"TexturePixels.Initialize", "Text.Initialize", "RenderModes.Initialize",
                                   "DrawPasses.Initialize", "Sprites.Initialize"}));
  EXPECT_EQ(D3D().fogColor, 0xFFFFFFFFu);
  EXPECT_EQ(D3D().fogStart, 10000.0f);
  EXPECT_NE(D3D().GetStateBlock(), DX8::NoStateBlock);
  ServiceCalls().clear();
  D3D().Terminate();
  EXPECT_EQ(ServiceCalls(), (Calls{"Text.Release", "Sprites.Release", "Textures.Release", "DrawPasses.Release",
                                   "RenderModes.Release", "RenderToSurface.Release"}));
  EXPECT_FALSE(D3D().IsInitialized());
  EXPECT_FALSE(D3D().builder);
  EXPECT_EQ(D3D().GetFpuControlWord().Get(), 0x003F);

  // Made right before the second Terminate, so the message must come from that call and not from
  // the first.
  LogWatch log;
  D3D().Terminate();
  EXPECT_NE(log.Added().find("CD3D8::Terminate already Terminated"), std::string::npos);
}

TEST_F(DeviceTest, LossAndResetNotifyInFixedOrdersAndSkipFrames) {
  InstallRecordingServices();
  auto builder = NewBuilder();
  ASSERT_TRUE(StartDevice(builder));
  EXPECT_TRUE(D3D().TestCooperativeLevel());
  ServiceCalls().clear();

  platform::LoseD3DDevice(D3D().device.get());
  EXPECT_FALSE(D3D().TestCooperativeLevel());
  EXPECT_FALSE(D3D().TestCooperativeLevel());
  EXPECT_TRUE(ServiceCalls().empty()) << "a lost device is only waited for";

  platform::MakeD3DDeviceResettable(D3D().device.get());
  // Fails the next Reset once; the attempt after it goes through.
  platform::InjectD3DFailure("IDirect3DDevice8::Reset", D3DERR_INVALIDCALL, 1);
  EXPECT_FALSE(D3D().TestCooperativeLevel());
  // Direct3D 8 refuses a reset while resources of the default pool exist, so the services hear of
  // the loss before the attempt, and the state block is dropped as well.
  const Calls lost{"RenderToSurface.Lost", "Textures.Lost", "Sprites.Lost", "DrawPasses.Lost", "RenderModes.Lost"};
  EXPECT_EQ(ServiceCalls(), lost) << "a failed reset tells only the lost services";
  EXPECT_EQ(D3D().GetStateBlock(), DX8::NoStateBlock);

  ServiceCalls().clear();
  // The second attempt reports the loss again, so a service must bear OnLostDevice twice with no
  // OnResetDevice between. This reset succeeds, yet the answer is still false; true comes with the
  // next call.
  EXPECT_FALSE(D3D().TestCooperativeLevel()) << "the frame of the reset is not drawn";
  Calls expected = lost;
  for (const char* reset : {"RenderToSurface.Reset", "Textures.Reset", "RenderModes.Reset", "DrawPasses.Reset",
                            "Sprites.Reset"}) {
    expected.push_back(reset);
  }
  EXPECT_EQ(ServiceCalls(), expected);
  EXPECT_NE(D3D().GetStateBlock(), DX8::NoStateBlock) << "default states recorded again";
  EXPECT_TRUE(D3D().TestCooperativeLevel());
}

TEST_F(DeviceTest, WindowedResetTakesTheDesktopFormat) {
  WriteSettings({{"CurrentSetting", {{"Windowed", "true"}, {"BitDepth", "16"}}}});
  auto builder = NewBuilder();
  ASSERT_TRUE(StartDevice(builder));
  // The test and the device share this builder, so the changed format is what the reset starts
  // from. It differs from the desktop on purpose, to make the replacement visible.
  builder->presentParameters.BackBufferFormat = D3DFMT_R5G6B5;
  platform::LoseD3DDevice(D3D().device.get());
  platform::MakeD3DDeviceResettable(D3D().device.get());
  EXPECT_FALSE(D3D().TestCooperativeLevel());
  EXPECT_EQ(builder->presentParameters.BackBufferFormat, D3DFMT_X8R8G8B8) << "written back after the reset";
  EXPECT_TRUE(D3D().IsWindowed());
}

TEST_F(DeviceTest, FittedTexturesStayWithinTheDeviceLimits) {
  platform::D3DFakeAdapter adapter = platform::DefaultD3DAdapter();
  // Set before the start so that the device is created with these limits.
  adapter.caps.MaxTextureWidth = adapter.caps.MaxTextureHeight = 512;
  platform::SetD3DFakeAdapters({adapter});
  WriteSettings({{"CurrentSetting", {{"BitDepth", "32"}, {"TextureLessenBorder", "512"}}}});
  ASSERT_TRUE(StartDevice(NewBuilder()));

  LogWatch log;
  // Passed by reference and changed to the size really used. 1024 is clamped to the limit of 512,
  // and the border of 512 from the settings then halves it to 256.
  uint32_t width = 1024, height = 1024;
  IDirect3DTexture8* texture = D3D().CreateTextureFitted(width, height, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0);
  ASSERT_NE(texture, nullptr);
  texture->Release();
  EXPECT_EQ(width, 256u);
  EXPECT_EQ(height, 256u);
  EXPECT_NE(log.Added().find("Clamp TextureWidth:1024 -> 512\nClamp TextureHeight:1024 -> 512\n"), std::string::npos)
      << log.Added();

  // Emptied so that the count below covers this one request: a width of 1 is refused without
  // asking the device at all.
  platform::ClearD3DCalls();
  width = 1;
  height = 64;
  EXPECT_EQ(D3D().CreateTextureFitted(width, height, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0), nullptr);
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::CreateTexture"), 0u);

  // A refused size is halved until the device accepts one.
  platform::InjectD3DFailure("IDirect3DDevice8::CreateTexture", D3DERR_OUTOFVIDEOMEMORY, 2);
  // Two refusals are injected, so 128 and 64 fail and 32 is accepted. Both sides shrink together.
  width = height = 128;
  texture = D3D().CreateTextureFitted(width, height, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0);
  ASSERT_NE(texture, nullptr);
  texture->Release();
  EXPECT_EQ(width, 32u);

  IDirect3DVertexBuffer8* vertices = D3D().CreateVertexBuffer(4, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                                                              DX8::BuilderBufferPool, 0);
  ASSERT_NE(vertices, nullptr);
  D3DVERTEXBUFFER_DESC desc{};
  vertices->GetDesc(&desc);
  // Four vertices of 24 bytes: 12 for the position, 4 for the colour and 8 for one pair of texture
  // coordinates.
  EXPECT_EQ(desc.Size, 96u);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  IDirect3DVertexBuffer8* copy = D3D().CloneVertexBuffer(vertices);
  ASSERT_NE(copy, nullptr);
  copy->Release();
  vertices->Release();
  IDirect3DIndexBuffer8* indices = D3D().CreateIndexBuffer(2, D3DFMT_INDEX16, DX8::BuilderBufferPool, 0);
  ASSERT_NE(indices, nullptr);
  D3DINDEXBUFFER_DESC indexDesc{};
  indices->GetDesc(&indexDesc);
  // The count passed in is in triangles: 2 triangles of 3 indices with 2 bytes each make 12.
  EXPECT_EQ(indexDesc.Size, 12u);
  indices->Release();
}

// The four columns are the answers for kinds 0 to 3; a kind beyond them gives D3DFMT_UNKNOWN. The
// device runs in a window here, so the format of the desktop decides.
TEST_F(DeviceTest, TextureFormatsFollowTheDisplayDepth) {
  struct Case {
    D3DFORMAT desktop;
    D3DFORMAT kinds[4];
  } cases[] = {
      {D3DFMT_X8R8G8B8, {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}},
      {D3DFMT_R5G6B5, {D3DFMT_R5G6B5, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4}},
  };
  for (const Case& c : cases) {
    platform::D3DFakeAdapter adapter = platform::DefaultD3DAdapter();
    adapter.desktop.Format = c.desktop;
    platform::SetD3DFakeAdapters({adapter});
    WriteSettings({{"CurrentSetting", {{"Windowed", "on"}}}});
    ASSERT_TRUE(StartDevice(NewBuilder())) << c.desktop;
    for (uint32_t kind = 0; kind < 4; ++kind) EXPECT_EQ(D3D().GetTextureFormat(kind), c.kinds[kind]) << kind;
    EXPECT_EQ(D3D().GetTextureFormat(4), D3DFMT_UNKNOWN);
    // The device is a single object, so it has to end before the next round starts it with another
    // adapter.
    D3D().Terminate();
  }
}

// One Present leaves the parity false. Asking for true then costs exactly one more Present, and
// asking again costs none because the parity already matches.
TEST_F(DeviceTest, FullScreenMessageBoxRestoresTheFrontBuffer) {
  ASSERT_TRUE(StartDevice(NewBuilder()));
  ASSERT_FALSE(D3D().IsWindowed());
  D3D().Present();
  EXPECT_FALSE(D3D().GetFrontParity());
  platform::ClearD3DCalls();
  D3D().SetFrontParity(true);
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::Present"), 1u);
  D3D().SetFrontParity(true);
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::Present"), 1u);
}

TEST_F(DeviceTest, OpenFileFallsBackToAPlainFile) {
  ProgramFolder().WriteFile("plain.bin", "abc");
  const std::string name = platform::WindowsPath((ProgramFolder().Path() / "plain.bin").string());
  VTL::smart_ptr<Common::IByteStream> stream = D3D().OpenFile(name);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetSize(), 3u);
  EXPECT_FALSE(D3D().OpenFile(name + ".missing"));
  // An empty file system is refused with false.
  EXPECT_FALSE(D3D().SetFileSystem({}));
}

TEST_F(DeviceTest, StartStepBringsTheDeviceUpAndDown) {
  InstallRecordingServices();
  auto step = DX8::CreateD3D8InitializerStep(VTL::smart_ptr<DX8::ID3DDeviceBuilder>(NewBuilder()), "", D3D_SDK_VERSION);
  ASSERT_TRUE(step->Initialize());
  EXPECT_TRUE(D3D().IsInitialized());
  EXPECT_TRUE(step->IsInitialized());
  step->Terminate();
  EXPECT_FALSE(D3D().IsInitialized());
  EXPECT_EQ(ServiceCalls().back(), "RenderToSurface.Release");

  // Without its settings the start fails, and the step must not report itself as initialized. The
  // next SetUp writes the file again.
  std::filesystem::remove(ProgramFolder().Path() / "setting.ini");
  auto failing = DX8::CreateD3D8InitializerStep(VTL::smart_ptr<DX8::ID3DDeviceBuilder>(NewBuilder()), "", D3D_SDK_VERSION);
  EXPECT_FALSE(failing->Initialize());
  EXPECT_FALSE(failing->IsInitialized());
}

TEST(GeometryHelpers, GridCellsAndTriangleEdges) {
  float end = 10.0f, size = 4.0f;
  // 10 / 4 = 2.5 is rounded up to 3 cells, and the end moves out to 3 * 4 = 12. A span of 8
  // divides evenly and keeps its end.
  EXPECT_EQ(DX8::ComputeGridCellCount(0.0f, end, size), 3);
  EXPECT_EQ(end, 12.0f);
  end = 8.0f;
  EXPECT_EQ(DX8::ComputeGridCellCount(0.0f, end, size), 2);
  EXPECT_EQ(end, 8.0f);
  size = 0.5f;
  // For this small size the answer is one cell of unlimited size, not 16 cells, so the caller has
  // to read size back.
  EXPECT_EQ(DX8::ComputeGridCellCount(0.0f, end, size), 1);
  EXPECT_EQ(size, FLT_MAX);

  // The triangle lies in the plane y = 0 and covers x + z up to 1: the first point has the sum
  // 0.5, the last one 2.
  const D3DXVECTOR3 a(0, 0, 0), b(0, 0, 1), c(1, 0, 0), up(0, 1, 0);
  EXPECT_TRUE(DX8::IsInsideTriangleAlong(D3DXVECTOR3(0.25f, 0, 0.25f), a, b, c, up));
  EXPECT_TRUE(DX8::IsInsideTriangleAlong(D3DXVECTOR3(0.5f, 0, 0), a, b, c, up)) << "on an edge";
  EXPECT_FALSE(DX8::IsInsideTriangleAlong(D3DXVECTOR3(1, 0, 1), a, b, c, up));

  D3DXMATRIX m;
  DX8::RandomOrientation(&m, nullptr, nullptr, nullptr);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The orientation is random, so the test checks what holds for each rotation: rows have
      // length 1 and stand at right angles to one another.
      const float dot = m.m[i][0] * m.m[j][0] + m.m[i][1] * m.m[j][1] + m.m[i][2] * m.m[j][2];
      EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, 1e-5f) << i << j;
    }
  }
}

TEST(ViewFrustum, FreshFrustumHoldsEverythingAndSidesBound) {
  DX8::CViewFrustum fresh;
  // Before Build there are no bounds, so even a far point counts as inside.
  EXPECT_TRUE(fresh.Contains(D3DXVECTOR3(1e6f, -1e6f, 3.0f)));

  D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  DX8::CViewFrustum frustum;
  frustum.nearDistance = 1.0f;
  frustum.farDistance = 100.0f;
  const float h = 0.5f;
  frustum.Build(h, 0.4f, world);
  EXPECT_TRUE(frustum.Contains(D3DXVECTOR3(0, 0, 1.0f))) << "at the near distance";
  EXPECT_FALSE(frustum.Contains(D3DXVECTOR3(0, 0, 0.5f)));
  EXPECT_TRUE(frustum.Intersects(D3DXVECTOR3(0, 0, 0.5f), 0.6f)) << "behind near by less than the radius";
  // h is the angle between the view axis and the side plane. A point at distance 2 along that
  // angle lies on the plane, about (0.959, 0, 1.755), so a factor of 0.999 is just inside and 1.01
  // just outside.
  EXPECT_TRUE(frustum.Contains(D3DXVECTOR3(2 * std::sin(h) * 0.999f, 0, 2 * std::cos(h))));
  EXPECT_FALSE(frustum.Contains(D3DXVECTOR3(2 * std::sin(h) * 1.01f, 0, 2 * std::cos(h))));

  D3DXVECTOR3 centre(1, 2, 3);
  EXPECT_EQ(DX8::ComputeDrawDepth(world, centre), 3.0f);
  // Vectors are rows here, so m[3][2] is the shift along z, and the depth becomes 3 + 5 = 8.
  world.m[3][2] = 5.0f;
  EXPECT_EQ(DX8::ComputeDrawDepth(world, centre), 8.0f);
}

TEST(FpuControlWord, MaskedSetAndApply) {
  DX8::CFpuControlWord word;
  word.SetMasked(0xFFFF);
  EXPECT_EQ(word.Get(), 0x1F3F);
  // The control word acts on all later floating-point work of the thread, so it is saved and set
  // back at the end. The checks between are EXPECTs, which do not leave the test early.
  const WORD before = platform::FpuGetControlWord();
  word.Set(0x023F);
  word.Apply();
  const WORD after = platform::FpuGetControlWord();
  EXPECT_EQ(after & 0x1F3F, 0x023F);
  // 0xE0C0 is the complement of the mask 0x1F3F; Apply must leave these bits as they were.
  EXPECT_EQ(after & 0xE0C0, before & 0xE0C0);
  platform::FpuSetControlWord(before);
}

}  // namespace
}  // namespace device_test
