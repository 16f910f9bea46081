// The pixel writer's converters: palettised pixels (with an alpha plane where
// the format has alpha) into one texture format each. The destination is
// `height` rows of `width` texels, `pitch` bytes apart. An image larger than
// the texture is sampled at every (image size / texture size)-th pixel.
#pragma once

#include <windows.h>

#include <cstdint>

namespace vornSDK::DX8 {

// The alpha tables, indexed by an alpha byte.
const uint32_t* AlphaTable32();  // A8R8G8B8
const uint16_t* AlphaTable1();   // A1R5G5B5
const uint16_t* AlphaTable4();   // A4R4G4B4
const uint16_t* AlphaTable8();   // A8R3G3B2

// A null alpha plane reads as opaque.
void ConvertPixelsA8R8G8B8(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           const uint8_t* alpha, void* destination);
void ConvertPixelsA1R5G5B5(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           const uint8_t* alpha, void* destination);
void ConvertPixelsA4R4G4B4(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           const uint8_t* alpha, void* destination);
void ConvertPixelsA8R3G3B2(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           const uint8_t* alpha, void* destination);
void ConvertPixelsX1R5G5B5(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           void* destination);
void ConvertPixelsR3G3B2(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                         void* destination);
void ConvertPixelsX4R4G4B4(const BITMAPINFO* image, UINT width, UINT height, UINT pitch, const uint8_t* indices,
                           void* destination);

}  // namespace vornSDK::DX8
