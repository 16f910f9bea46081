// A textured, animated mesh from a mesh file, drawn through its render mode on
// the OpenGL backend and compared with a stored picture. VORN_UPDATE_GOLDEN
// rewrites the picture; VORN_TEST_ARTIFACTS receives what was drawn.
#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <cstdlib>

#include "device_fixture.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "formats/ani_writer.h"
#include "formats/msh_writer.h"
#include "formats/ptx_writer.h"
#include "support/d3d_builder.h"
#include "support/golden_picture.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

using namespace vornSDK;
using namespace vornSDK::DX8;
using namespace vorn_tools;

namespace {

constexpr UINT kWidth = 160;
constexpr UINT kHeight = 120;

// A 4x4 checker of red and yellow with a blue corner texel.
PtxImage CheckerImage() {
  PtxImage image;
  image.name = "checker";
  image.type = 0;
  image.width = 4;
  image.height = 4;
  image.palette[0] = 0x00FF0000;
  image.palette[1] = 0x00FFFF00;
  image.palette[2] = 0x000000FF;
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < 4; ++x) image.indices.push_back(static_cast<uint8_t>((x + y) % 2));
  }
  image.indices[0] = 2;
  return image;
}

// Two frames of a textured quad: "rest" a square of side 2, "stretch" twice as
// wide and moved right. Subset "bodyOPAQUENOTCULL" draws it opaque.
MshMesh FixtureMesh() {
  MshMesh mesh = MakeQuadMsh("flag", "bodyOPAQUENOTCULL", "mesh.ptx/checker");
  mesh.animated = true;
  mesh.frameNames = {"rest", "stretch"};
  std::vector<MshVertex> stretch = mesh.frames[0];
  for (MshVertex& v : stretch) v.x = v.x * 2.0f + 1.0f;
  mesh.frames.push_back(stretch);
  return mesh;
}

// "wave": rest at frame 0, stretch at frame 4.
Bytes FixtureAnimation() { return WriteAni({AniMotion{0, "wave", {{0, "rest"}, {4, "stretch"}}, {}}}); }

class MeshGlTest : public device_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    platform::SetD3DBackend(platform::D3DBackend::Gl);
    InstallRenderModeService();
    InstallDrawPassService();
    // The device at the picture's size, windowed, with a depth buffer.
    auto* builder = new vorn_test::WindowedDeviceBuilder(kWidth, kHeight, D3DFMT_D24S8);
    ASSERT_TRUE(D3D().Initialize(VTL::smart_ptr<ID3DDeviceBuilder>(builder), std::string(), D3D_SDK_VERSION))
        << device_test::ReadLog();
  }
  void TearDown() override {
    vorn_test::UnmountArchive();
    CTexture8::ReleaseTextures(0);
    DeviceTest::TearDown();
  }

  vorn_test::TempDir dir;
};

TEST_F(MeshGlTest, TexturedAnimatedMeshMatchesTheStoredPicture) {
  ASSERT_TRUE(vorn_test::MountArchive(dir, {{"flag.msh", WriteMsh(FixtureMesh())},
                                            {"wave.ani", FixtureAnimation()},
                                            {"mesh.ptx", MakePtxPack({CheckerImage()})}}));

  CMesh8 mesh("flag.msh", "wave.ani", true);
  ASSERT_EQ(mesh.subsets[0].renderMode, RenderModeOpaqueNotCull);
  // Halfway between the two frames: 3 wide, centred at x = 0.5.
  mesh.SetFrame(2);

  CCamera camera;
  camera.SetPerspective(0.1f, 100.0f, 60.0f, kWidth, kHeight);
  D3DXMATRIX world;
  D3DXMatrixTranslation(&world, -0.5f, 0.0f, 4.0f);

  IDirect3DDevice8* device = D3D().device.get();
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202040, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  mesh.Draw(camera, world);
  RenderAllModes();
  device->EndScene();

  UINT width = 0, height = 0;
  const std::vector<D3DCOLOR> drawn = platform::ReadD3DRenderTarget(device, &width, &height);
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);
  vorn_test::ExpectMatchesGolden({width, height, drawn}, std::string(MESH_FILES_GOLDEN_DIR) + "/textured_animated_mesh.ppm",
                                 "mesh_files_textured_animated.ppm", {8, 1.0});
}

}  // namespace
