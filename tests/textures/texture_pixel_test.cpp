// The pixel writer: palette colours and alphas into every format, sampling of
// images larger than the texture, mip levels and default-pool textures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dx/dx8_3d/vornTexture8.h"
#include "texture_test_device.h"

using vornSDK::DX8::CTexture8;
using namespace textures_test;

namespace {

// An 8-bit image in the shape WritePixels takes. The header and the colour table must stay the
// first two members in this order, because Info() presents the start of the object as a BITMAPINFO
// followed by its 256 colours.
struct Image {
  BITMAPINFOHEADER header{};
  RGBQUAD colours[256]{};
  std::vector<uint8_t> indices, alpha;

  // Starts with index 0 and alpha 0 everywhere and a black palette, so a test sets just what it
  // looks at.
  Image(uint32_t width, uint32_t height) {
    header.biSize = sizeof header;
    header.biWidth = static_cast<LONG>(width);
    header.biHeight = static_cast<LONG>(height);
    indices.assign(static_cast<size_t>(width) * height, 0);
    alpha.assign(indices.size(), 0);
  }
  // On a little-endian machine the value reads as 0x00RRGGBB, since RGBQUAD stores blue, green,
  // red and a reserved byte in that order.
  void SetColour(uint8_t index, uint32_t value) { std::memcpy(&colours[index], &value, 4); }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// Calls WritePixels directly on textures it makes itself, so there is no cache to sweep. The alpha
// tables are built before each test.
class TexturePixelTest : public ::testing::Test {
 protected:
  void SetUp() override { CTexture8::InitializeAlphaTables(); }
  // The caller owns the returned texture and has to release it.
  IDirect3DTexture8* Make(UINT w, UINT h, D3DFORMAT format, UINT levels = 1, D3DPOOL pool = D3DPOOL_MANAGED) {
    return device.CreateTexture(w, h, format, levels, pool, 0);
  }
  TestTextureDevice device;
};

struct FormatCase {
  D3DFORMAT format;
  uint32_t texel;
};

TEST_F(TexturePixelTest, PaletteColourAndAlphaInEveryFormat) {
  // Palette bytes 12 34 56 78 (blue, green, red, unused), alpha 9A.
  const FormatCase cases[] = {
      {D3DFMT_A8R8G8B8, 0x9A563412}, {D3DFMT_X8R8G8B8, 0xFF563412}, {D3DFMT_R5G6B5, 0x51A2},
      {D3DFMT_X1R5G5B5, 0xA8C2},     {D3DFMT_A1R5G5B5, 0xA8C2},     {D3DFMT_A4R4G4B4, 0x9531},
      {D3DFMT_R3G3B2, 0x44},         {D3DFMT_A8, 0x00},             {D3DFMT_A8R3G3B2, 0x9A44},
      {D3DFMT_X4R4G4B4, 0xF531},
  };
  Image image(4, 4);
  image.SetColour(7, 0x78563412);
  // Uses entry 7 while the other entries stay black, so a writer that ignored the indices would be
  // noticed.
  image.indices.assign(16, 7);
  image.alpha.assign(16, 0x9A);
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.format);
    IDirect3DTexture8* texture = Make(4, 4, c.format);
    ASSERT_NE(texture, nullptr);
    CTexture8::WritePixels(image.Info(), image.indices.data(), image.alpha.data(), c.format, 4, 4, texture);
    EXPECT_EQ(ReadLevel(texture, 0), std::vector<uint32_t>(16, c.texel));
    texture->Release();
  }
}

TEST_F(TexturePixelTest, AlphaThresholdsAndMissingPlane) {
  struct AlphaCase {
    D3DFORMAT format;
    uint8_t alpha;
    uint32_t texel;
  };
  // The palette is black, so a texel shows its alpha bits and nothing else. One-bit alpha switches
  // on at 0x80, and four-bit alpha keeps the high half: 0x1F becomes 1.
  const AlphaCase cases[] = {
      {D3DFMT_A1R5G5B5, 0x7F, 0x0000}, {D3DFMT_A1R5G5B5, 0x80, 0x8000}, {D3DFMT_A4R4G4B4, 0x1F, 0x1000},
      {D3DFMT_A8R8G8B8, 0x00, 0x00000000}, {D3DFMT_A8R3G3B2, 0xFF, 0xFF00},
  };
  Image image(2, 2);
  for (const AlphaCase& c : cases) {
    // The cast to int prints the alpha as a number; a uint8_t would be streamed as a character.
    SCOPED_TRACE(::testing::Message() << c.format << " alpha " << int(c.alpha));
    image.alpha.assign(4, c.alpha);
    IDirect3DTexture8* texture = Make(2, 2, c.format);
    CTexture8::WritePixels(image.Info(), image.indices.data(), image.alpha.data(), c.format, 2, 2, texture);
    EXPECT_EQ(ReadLevel(texture, 0)[0], c.texel);
    texture->Release();
  }
  // An image without an alpha plane is opaque in a format with alpha.
  IDirect3DTexture8* texture = Make(2, 2, D3DFMT_A8R8G8B8);
  CTexture8::WritePixels(image.Info(), image.indices.data(), nullptr, D3DFMT_A8R8G8B8, 2, 2, texture);
  EXPECT_EQ(ReadLevel(texture, 0)[0], 0xFF000000u);
  texture->Release();
}

TEST_F(TexturePixelTest, LargerImagesAreSampledByWholeSteps) {
  struct SampleCase {
    UINT imageWidth, imageHeight, width, height;
  };
  // 8 x 8 into 4 x 4 takes every second pixel of every second row; 6 x 4 into
  // 4 x 4 has steps 1 and 1 and shows the left four columns.
  const SampleCase cases[] = {{8, 8, 4, 4}, {6, 4, 4, 4}, {9, 8, 4, 2}};
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.imageWidth << "x" << c.imageHeight);
    Image image(c.imageWidth, c.imageHeight);
    // Blue carries the pixel's index and alpha its complement, so one texel checks that colour and
    // alpha were taken from the same place. The largest image has 72 pixels, so the index fits in
    // a byte.
    for (size_t i = 0; i < image.indices.size(); ++i) {
      image.indices[i] = static_cast<uint8_t>(i);
      image.alpha[i] = static_cast<uint8_t>(255 - i);
      image.SetColour(static_cast<uint8_t>(i), static_cast<uint32_t>(i));
    }
    IDirect3DTexture8* texture = Make(c.width, c.height, D3DFMT_A8R8G8B8);
    CTexture8::WritePixels(image.Info(), image.indices.data(), image.alpha.data(), D3DFMT_A8R8G8B8, c.width,
                           c.height, texture);
    const std::vector<uint32_t> texels = ReadLevel(texture, 0);
    // Whole-number division: 9 x 8 into 4 x 2 has steps 2 and 4 and leaves column 8 unused. Texel
    // (1, 1) then comes from pixel 1 * 4 * 9 + 1 * 2 = 38 and reads 0xD9000026.
    const UINT stepX = c.imageWidth / c.width, stepY = c.imageHeight / c.height;
    for (UINT j = 0; j < c.height; ++j) {
      for (UINT i = 0; i < c.width; ++i) {
        const uint32_t source = j * stepY * c.imageWidth + i * stepX;
        EXPECT_EQ(texels[j * c.width + i], ((255 - source) << 24) | source) << i << "," << j;
      }
    }
    texture->Release();
  }
}

TEST_F(TexturePixelTest, SizeLargerThanTheTextureIsKeptInsideIt) {
  Image image(8, 8);
  image.SetColour(0, 0x00FF0000);
  IDirect3DTexture8* texture = Make(4, 4, D3DFMT_X8R8G8B8);
  // Passes 8 x 8 as the size of a 4 x 4 texture. The writer has to limit itself to the real level,
  // or it would write past the locked memory.
  CTexture8::WritePixels(image.Info(), image.indices.data(), nullptr, D3DFMT_X8R8G8B8, 8, 8, texture);
  EXPECT_EQ(ReadLevel(texture, 0), std::vector<uint32_t>(16, 0xFFFF0000u));
  texture->Release();
}

TEST_F(TexturePixelTest, FurtherMipLevelsAreRebuiltFromLevelZero) {
  Image image(4, 4);
  image.SetColour(0, 0x00204080);
  // A 4 x 4 texture with three levels goes down to 2 x 2 and 1 x 1. The image has one colour, so
  // filtering leaves it unchanged and the exact value can be expected on each level.
  for (UINT levels : {1u, 3u}) {
    SCOPED_TRACE(levels);
    IDirect3DTexture8* texture = Make(4, 4, D3DFMT_X8R8G8B8, levels);
    CTexture8::WritePixels(image.Info(), image.indices.data(), nullptr, D3DFMT_X8R8G8B8, 4, 4, texture);
    EXPECT_EQ(ReadLevel(texture, 0), std::vector<uint32_t>(16, 0xFF204080u));
    for (UINT level = 1; level < levels; ++level) {
      const auto texels = ReadLevel(texture, level);
      EXPECT_EQ(texels, std::vector<uint32_t>(texels.size(), 0xFF204080u)) << level;
    }
    texture->Release();
  }
}

TEST_F(TexturePixelTest, DefaultPoolTextureIsFilledThroughACopy) {
  Image image(4, 4);
  for (size_t i = 0; i < 16; ++i) {
    image.indices[i] = static_cast<uint8_t>(i);
    // Sixteen different greys, from 0 to 150 in steps of 10, so a shifted or swapped row would
    // show.
    image.SetColour(static_cast<uint8_t>(i), 0x010101u * static_cast<uint32_t>(i * 10));
  }
  IDirect3DTexture8* managed = Make(4, 4, D3DFMT_X8R8G8B8);
  // An ordinary default-pool texture cannot be locked, so its pixels have to be written to a
  // lockable texture first and copied over.
  IDirect3DTexture8* onCard = Make(4, 4, D3DFMT_X8R8G8B8, 1, D3DPOOL_DEFAULT);
  ASSERT_NE(onCard, nullptr);
  CTexture8::WritePixels(image.Info(), image.indices.data(), nullptr, D3DFMT_X8R8G8B8, 4, 4, managed);
  CTexture8::WritePixels(image.Info(), image.indices.data(), nullptr, D3DFMT_X8R8G8B8, 4, 4, onCard);
  // For the same reason the result is read through a system-memory clone, and the managed texture
  // filled from the same image serves as the expected value.
  IDirect3DTexture8* readBack = device.CloneTexture(onCard, 1, D3DPOOL_SYSTEMMEM);
  ASSERT_NE(readBack, nullptr);
  EXPECT_EQ(ReadLevel(readBack, 0), ReadLevel(managed, 0));
  readBack->Release();
  onCard->Release();
  managed->Release();
}

TEST_F(TexturePixelTest, NoTextureOrUnknownFormatWritesNothing) {
  Image image(2, 2);
  image.SetColour(0, 0x00FFFFFF);
  CTexture8::WritePixels(image.Info(), image.indices.data(), nullptr, D3DFMT_X8R8G8B8, 2, 2, nullptr);
  IDirect3DTexture8* texture = Make(2, 2, D3DFMT_X8R8G8B8);
  // Compares with what the new texture held, so the test does not depend on how its memory starts
  // out.
  const auto before = ReadLevel(texture, 0);
  CTexture8::WritePixels(image.Info(), image.indices.data(), nullptr, D3DFMT_L8, 2, 2, texture);
  EXPECT_EQ(ReadLevel(texture, 0), before);
  texture->Release();
}

}  // namespace
