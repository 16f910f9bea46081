/*
 * Turns 8-bit palettised images into texels and writes them into a texture's level 0. WritePixels
 * locks that level, or a system-memory copy of it, picks a converter by format, then copies back
 * and rebuilds the smaller levels. The converters share one sampling loop, Convert, and differ in
 * the texel type and packing function they hand it. Those for formats with alpha read tables that
 * stay zero until InitializeAlphaTables has run, so it must come before the first write.
 */
#include "dx/dx8_3d/vornTexturePixel.h"

#include <d3d8.h>
#include <d3dx8.h>

#include <cstddef>
#include <cstring>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "dx/dx8_3d/vornTextureDevice.h"

namespace vornSDK::DX8 {

namespace {

// Each table holds an alpha byte already moved to its texel's top bits, so a converter just ORs it
// with the colour. Unfilled tables would make every pixel fully transparent.
uint32_t alpha32[256];
uint16_t alpha1[256];
uint16_t alpha4[256];
uint16_t alpha8[256];

// The palette entry of an index as a little-endian value: blue in bits 0 to
// 7, then green, red and the unused byte.
inline uint32_t PaletteColour(const uint8_t* palette, uint8_t index) {
  // Index 3 reads bytes 12 to 15. The copy avoids reading a byte pointer through a wider type.
  uint32_t c;
  std::memcpy(&c, palette + static_cast<size_t>(index) * 4, 4);
  return c;
}

// The colour table follows the header (the caller allocates all 256 entries).
inline const uint8_t* PaletteOf(const BITMAPINFO* image) {
  return reinterpret_cast<const uint8_t*>(image) + offsetof(BITMAPINFO, bmiColors);
}

// Runs `pixel(colour, alpha)` over the destination, sampling the image.
template <class Texel, class Pixel>
void Convert(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
             const uint8_t* alpha, void* destination, Pixel pixel) {
  const uint8_t* palette = PaletteOf(image);
  const auto imageWidth = static_cast<uint32_t>(image->bmiHeader.biWidth);
  const auto imageHeight = static_cast<uint32_t>(image->bmiHeader.biHeight);
  auto* row = static_cast<uint8_t*>(destination);
  if (width == imageWidth && height == imageHeight) {
    // The indices have no row padding, but the locked rows may. With 16-bit texels, a 64 x 64
    // texture of pitch 128 is one run of 4096 pixels; with pitch 256 it is 64 runs of 64, and
    // `row` skips the padding between them.
    const bool packed = pitch == width * sizeof(Texel);
    const size_t runs = packed ? 1 : height;
    const size_t perRun = packed ? static_cast<size_t>(width) * height : width;
    size_t source = 0;
    for (size_t r = 0; r < runs; ++r, row += pitch) {
      auto* out = reinterpret_cast<Texel*>(row);
      for (size_t i = 0; i < perRun; ++i, ++source) {
        out[i] = pixel(PaletteColour(palette, indices[source]), alpha ? alpha[source] : 0xFF);
      }
    }
    return;
  }
  // Steps round down, which keeps samples inside the image: 256 pixels into 64 texels gives step
  // 4, the last sample being pixel 252. The inner test avoids dividing by zero.
  const size_t stepX = imageWidth / (width ? width : 1);
  const size_t stepY = imageHeight / (height ? height : 1);
  for (UINT j = 0; j < height; ++j, row += pitch) {
    auto* out = reinterpret_cast<Texel*>(row);
    // Counted in image pixels, not bytes of the destination: with stepY 4 and an image 256 wide,
    // texture row 2 starts at pixel 2048.
    const size_t rowStart = static_cast<size_t>(j) * stepY * imageWidth;
    for (UINT i = 0; i < width; ++i) {
      const size_t source = rowStart + i * stepX;
      out[i] = pixel(PaletteColour(palette, indices[source]), alpha ? alpha[source] : 0xFF);
    }
  }
}

// The packers keep the top bits of each channel and drop the rest without rounding. Colour
// 0xFF8040 gives 0x7C00 | 0x0200 | 0x0008 = 0x7E08 here.
inline uint16_t Rgb555(uint32_t c) { return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F); }
// The same 0xFF8040 becomes 0x0F84, leaving the top four bits free for alpha.
inline uint16_t Rgb444(uint32_t c) { return ((c >> 12) & 0x0F00) | ((c >> 8) & 0x00F0) | ((c >> 4) & 0x000F); }
// Red and green keep three bits and blue two: 0xFF8040 becomes 0xE0 | 0x10 | 0x01 = 0xF1.
inline uint8_t Rgb332(uint32_t c) { return ((c >> 16) & 0xE0) | ((c >> 11) & 0x1C) | ((c >> 6) & 0x03); }

}  // namespace

const uint32_t* AlphaTable32() { return alpha32; }
const uint16_t* AlphaTable1() { return alpha1; }
const uint16_t* AlphaTable4() { return alpha4; }
const uint16_t* AlphaTable8() { return alpha8; }

void ConvertPixelsA8R8G8B8(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           const uint8_t* alpha, void* destination) {
  // The mask removes the palette's unused fourth byte, which would otherwise mix into the alpha
  // bits.
  Convert<uint32_t>(image, width, height, pitch, indices, alpha, destination,
                    [](uint32_t c, uint8_t a) { return alpha32[a] | (c & 0xFFFFFF); });
}

void ConvertPixelsA1R5G5B5(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           const uint8_t* alpha, void* destination) {
  Convert<uint16_t>(image, width, height, pitch, indices, alpha, destination,
                    [](uint32_t c, uint8_t a) { return static_cast<uint16_t>(alpha1[a] | Rgb555(c)); });
}

void ConvertPixelsA4R4G4B4(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           const uint8_t* alpha, void* destination) {
  Convert<uint16_t>(image, width, height, pitch, indices, alpha, destination,
                    [](uint32_t c, uint8_t a) { return static_cast<uint16_t>(alpha4[a] | Rgb444(c)); });
}

void ConvertPixelsA8R3G3B2(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           const uint8_t* alpha, void* destination) {
  Convert<uint16_t>(image, width, height, pitch, indices, alpha, destination,
                    [](uint32_t c, uint8_t a) { return static_cast<uint16_t>(alpha8[a] | Rgb332(c)); });
}

void ConvertPixelsX1R5G5B5(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           void* destination) {
  // The unused top bit is set, so the texel also reads as opaque where that bit is taken as alpha.
  Convert<uint16_t>(image, width, height, pitch, indices, nullptr, destination,
                    [](uint32_t c, uint8_t) { return static_cast<uint16_t>(0x8000 | Rgb555(c)); });
}

void ConvertPixelsR3G3B2(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                         void* destination) {
  Convert<uint8_t>(image, width, height, pitch, indices, nullptr, destination,
                   [](uint32_t c, uint8_t) { return Rgb332(c); });
}

void ConvertPixelsX4R4G4B4(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           void* destination) {
  Convert<uint16_t>(image, width, height, pitch, indices, nullptr, destination,
                    [](uint32_t c, uint8_t) { return static_cast<uint16_t>(0xF000 | Rgb444(c)); });
}

// Alpha 0x7F gives 0x7F000000, 0, 0x7000 and 0x7F00 in the four tables. One-bit alpha thus turns
// opaque from 128 upwards.
void CTexture8::InitializeAlphaTables() {
  for (uint32_t a = 0; a < 256; ++a) {
    alpha32[a] = a << 24;
    alpha1[a] = static_cast<uint16_t>((a & 0x80) << 8);
    alpha4[a] = static_cast<uint16_t>((a & 0xF0) << 8);
    alpha8[a] = static_cast<uint16_t>(a << 8);
  }
}

// A null texture, or a failed description or lock, ends the call silently with nothing written.
// `indices`, and `alpha` when given, must cover the whole image, even when the texture is smaller.
void CTexture8::WritePixels(const BITMAPINFO* image, const uint8_t* indices, const uint8_t* alpha,
                            D3DFORMAT format, UINT width, UINT height, IDirect3DTexture8* texture) {
  if (texture == nullptr) return;
  D3DSURFACE_DESC desc{};
  if (FAILED(texture->GetLevelDesc(0, &desc))) return;

  // A default-pool texture cannot be locked: write into a system-memory copy.
  VTL::smart_ptr<IDirect3DTexture8> copy;
  // One level is enough for the copy, since the further levels are rebuilt at the end.
  if (desc.Pool == D3DPOOL_DEFAULT) {
    if (ITextureDevice* device = GetTextureDevice()) {
      copy = VTL::make_released_ptr(device->CloneTexture(texture, 1, D3DPOOL_SYSTEMMEM));
    }
  }
  // Without a device or a successful clone, the texture itself is tried and the lock below
  // decides.
  IDirect3DTexture8* target = copy ? copy.get() : texture;

  D3DLOCKED_RECT locked{};
  if (FAILED(target->LockRect(0, &locked, nullptr, 0))) return;
  // Never past the locked level, whatever size the caller passed.
  if (width > desc.Width) width = desc.Width;
  // Convert sees the clamped size, so a 256 x 256 image meeting a 128 x 128 level is sampled at
  // every second pixel rather than cropped.
  if (height > desc.Height) height = desc.Height;
  const UINT pitch = static_cast<UINT>(locked.Pitch);
  void* bits = locked.pBits;
  // `format` must match the locked level's own, because it decides how many bytes each texel
  // takes.
  switch (format) {
    case D3DFMT_A8R8G8B8:
      ConvertPixelsA8R8G8B8(image, width, height, pitch, indices, alpha, bits);
      break;
    case D3DFMT_X8R8G8B8:
      Convert<uint32_t>(image, width, height, pitch, indices, nullptr, bits,
                        [](uint32_t c, uint8_t) { return 0xFF000000u | (c & 0xFFFFFF); });
      break;
    case D3DFMT_R5G6B5:
      // Green keeps six bits here, so 0xFF8040 becomes 0xFC08.
      Convert<uint16_t>(image, width, height, pitch, indices, nullptr, bits, [](uint32_t c, uint8_t) {
        return static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
      });
      break;
    case D3DFMT_X1R5G5B5:
      ConvertPixelsX1R5G5B5(image, width, height, pitch, indices, bits);
      break;
    case D3DFMT_A1R5G5B5:
      ConvertPixelsA1R5G5B5(image, width, height, pitch, indices, alpha, bits);
      break;
    case D3DFMT_A4R4G4B4:
      ConvertPixelsA4R4G4B4(image, width, height, pitch, indices, alpha, bits);
      break;
    case D3DFMT_R3G3B2:
      ConvertPixelsR3G3B2(image, width, height, pitch, indices, bits);
      break;
    case D3DFMT_A8:
      std::memset(bits, 0, static_cast<size_t>(pitch) * desc.Height);
      break;
    case D3DFMT_A8R3G3B2:
      ConvertPixelsA8R3G3B2(image, width, height, pitch, indices, alpha, bits);
      break;
    case D3DFMT_X4R4G4B4:
      ConvertPixelsX4R4G4B4(image, width, height, pitch, indices, bits);
      break;
    // Other formats write no pixels, but must still reach the unlock below.
    default:
      break;
  }
  // The level must be unlocked before it can be copied or filtered.
  target->UnlockRect(0);

  // Until this copy the new pixels exist only in system memory, so it has to precede the
  // filtering, which reads the texture's own level 0.
  if (copy) {
    if (ITextureDevice* device = GetTextureDevice()) device->CopyTexture(texture, copy.get());
    copy.reset();
  }
  if (texture->GetLevelCount() > 1) D3DXFilterTexture(texture, nullptr, D3DX_DEFAULT, D3DX_DEFAULT);
}

}  // namespace vornSDK::DX8
