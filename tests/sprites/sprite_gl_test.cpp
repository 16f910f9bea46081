// Sprites drawn with OpenGL: forty runs in four batches over two flushes of
// one frame, alternating two atlases, each run at its own place and in its own
// tint. Every sprite shows its run's atlas and tint where it was put, so no
// batch wrote over the vertices that an earlier batch's draws read.
#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "device_fixture.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "support/d3d_builder.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

constexpr UINT kWidth = 160, kHeight = 80;
constexpr int kCell = 8, kColumns = kWidth / kCell;
constexpr int kSpritesPerRun = 5, kRuns = 40, kRunsPerBatch = 10;

class SpriteGlTest : public device_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    platform::SetD3DBackend(platform::D3DBackend::Gl);
    auto* builder = new vorn_test::WindowedDeviceBuilder(kWidth, kHeight);
    ASSERT_TRUE(D3D().Initialize(VTL::smart_ptr<ID3DDeviceBuilder>(builder), std::string(), D3D_SDK_VERSION))
        << device_test::ReadLog();
    SetSpriteScreenSize(kWidth, kHeight, kWidth, kHeight);
  }
  void TearDown() override {
    SetSpriteScreenSize(640, 480, 640, 480);
    CTexture8::ReleaseTextures(0);
    DeviceTest::TearDown();
  }

  static CTexture8 SolidAtlas(const std::string& name, D3DCOLOR color) {
    IDirect3DTexture8* texture = D3D().CreateTexture(kCell, kCell, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0);
    EXPECT_NE(texture, nullptr);
    D3DLOCKED_RECT locked{};
    if (texture != nullptr && SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) static_cast<DWORD*>(locked.pBits)[y * locked.Pitch / 4 + x] = color;
      texture->UnlockRect(0);
    }
    return CTexture8::Register(name, texture);
  }
};

// Yellow and cyan: each keeps the green channel that the run's tint sets.
constexpr D3DCOLOR kAtlasColors[2] = {0xFFFFFF00, 0xFF00FFFF};
D3DCOLOR Tint(int run) { return 0xFFFF00FF | static_cast<D3DCOLOR>(40 + run * 5) << 8; }

TEST_F(SpriteGlTest, FortyRunsOfTwoAtlasesEachDrawTheirOwnVertices) {
  const CTexture8 atlases[2] = {SolidAtlas("yellow", kAtlasColors[0]), SolidAtlas("cyan", kAtlasColors[1])};
  IDirect3DDevice8* device = D3D().device.get();
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  for (int run = 0; run < kRuns; ++run) {
    CSprite sprite(SpriteModeOpaque, run / kRunsPerBatch);
    sprite.texture = atlases[run % 2];
    CSprite::SetColor(sprite, Tint(run));
    for (int k = 0; k < kSpritesPerRun; ++k) {
      const int i = run * kSpritesPerRun + k;
      sprite.Draw(static_cast<float>(i % kColumns * kCell), static_cast<float>(i / kColumns * kCell), kCell, kCell,
                  nullptr, false);
    }
    if (run == kRuns / 2 - 1) FlushSprites();  // the first two batches, mid-frame
  }
  const uint64_t drawsBefore = platform::D3DFrameCounters(device).drawCalls;
  FlushSprites();
  device->EndScene();
  EXPECT_EQ(platform::D3DFrameCounters(device).drawCalls - drawsBefore, static_cast<uint64_t>(kRuns / 2));

  UINT width = 0, height = 0;
  const std::vector<D3DCOLOR> pixels = platform::ReadD3DRenderTarget(device, &width, &height);
  ASSERT_EQ(width, kWidth);
  for (int i = 0; i < kRuns * kSpritesPerRun; ++i) {
    const int run = i / kSpritesPerRun;
    const D3DCOLOR atlas = kAtlasColors[run % 2];
    const D3DCOLOR expected = (atlas & 0xFFFF00FF) | (((atlas >> 8 & 0xFF) * (Tint(run) >> 8 & 0xFF) + 127) / 255) << 8;
    const D3DCOLOR drawn = pixels[(i / kColumns * kCell + kCell / 2) * width + i % kColumns * kCell + kCell / 2];
    for (int shift = 0; shift < 24; shift += 8) {
      EXPECT_NEAR(static_cast<int>(drawn >> shift & 0xFF), static_cast<int>(expected >> shift & 0xFF), 2)
          << "sprite " << i << " of run " << run;
    }
  }
}

}  // namespace
