// A few sprites from a texture pack and a line of Japanese text in the
// installed gothic font, drawn with OpenGL (offscreen) and compared with a
// stored picture. Set VORN_UPDATE_GOLDEN=1 to store a new picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dx/dx8_3d/vornFont8.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornText8.h"
#include "formats/ptx_writer.h"
#include "support/golden_picture.h"
#include "text_fixture.h"

using namespace vornSDK::DX8;

namespace {

constexpr UINT Width = 192, Height = 48;

vorn_tools::PtxImage Checker(const std::string& name) {
  vorn_tools::PtxImage image = vorn_tools::MakeSolidPtxImage(name, 0, 8, 8, 0x00F0F0F0);
  image.palette[1] = 0x00208020;
  for (uint32_t y = 0; y < 8; ++y) {
    for (uint32_t x = 0; x < 8; ++x) image.indices[y * 8 + x] = ((x / 2 + y / 2) % 2) ? 1 : 0;
  }
  return image;
}

vorn_tools::PtxImage Fade(const std::string& name) {
  // Yellow with alpha rising from left to right.
  vorn_tools::PtxImage image = vorn_tools::MakeSolidPtxImage(name, 1, 16, 16, 0x00FFD000);
  for (uint32_t y = 0; y < 16; ++y) {
    for (uint32_t x = 0; x < 16; ++x) image.alpha[y * 16 + x] = static_cast<uint8_t>(x * 17);
  }
  return image;
}

TEST(TextScreenshotTest, SpritesAndJapaneseTextMatchTheStoredPicture) {
  SetGlyphSource(nullptr);  // the installed font through GDI
  text_test::TextDevice device(platform::D3DBackend::Gl, Width, Height);
  ASSERT_TRUE(device.Started());
  device.files["ui.ptx"] = vorn_tools::MakePtxPack(
      {vorn_tools::MakeSolidPtxImage("red", 0, 16, 16, 0x00E02020), Checker("checker"), Fade("fade")});

  IDirect3DDevice8* d3d = device.GetDevice();
  ASSERT_EQ(d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0), D3D_OK);
  CSprite red("ui.ptx/red", SpriteModeOpaque, 0);
  red.Draw(4, 4, 24, 12, nullptr, false);
  CSprite checker("ui.ptx/checker", SpriteModeOpaque, 0);
  checker.Draw(32, 4, 24, 12, nullptr, false);
  CSprite fade("ui.ptx/fade", SpriteModeAlpha, 0);
  fade.Draw(60, 4, 48, 12, nullptr, false);

  const uint32_t handle = CreateTextCache(CFont8(6, 12, "ＭＳ ゴシック"), 512, 512);
  ASSERT_NE(handle, 0u);
  CText8 text(handle, "日本語のテキスト\tABC");
  text.Draw(4, 24, 255, -1, nullptr, false);
  FlushSprites();
  device.EndScene();

  UINT width = 0, height = 0;
  const std::vector<D3DCOLOR> pixels = platform::ReadD3DRenderTarget(d3d, &width, &height);
  ASSERT_EQ(width, Width);
  ASSERT_EQ(height, Height);
  vorn_test::ExpectMatchesGolden({width, height, pixels}, std::string(TEXT_GOLDEN_DIR) + "/sprites_and_text.ppm",
                                 "text_sprites_and_text.ppm", {24, 1.0});

  // The text is really there: bright pixels in its line.
  size_t bright = 0;
  for (UINT y = 24; y < 36; ++y) {
    for (UINT x = 4; x < 100; ++x) bright += ((pixels[y * width + x] >> 16) & 0xFF) > 160 ? 1 : 0;
  }
  EXPECT_GT(bright, 50u);
}

}  // namespace
