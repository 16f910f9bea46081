// What every 2D part of the interface shares: the texture-load options and
// sprite modes of its sprites, the angle constants of its turning parts and
// the text measure used to centre texts.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "dx/dx8_3d/vornSprite8.h"

// Texture-load options of every interface sprite: one level, managed pool, no
// usage.
inline constexpr uint32_t TextureLevels = 1;
inline constexpr uint32_t TexturePool = 1;
inline constexpr uint32_t TextureUsage = 0;

inline constexpr float TwoPi = 6.28318548f;
static_assert(std::bit_cast<uint32_t>(TwoPi) == 0x40C90FDBu);
inline constexpr float DegreesToRadians = 0.0174533f;

// Interface texts are measured as 6 pixels a byte and 12 pixels high.
inline constexpr int32_t TextByteWidth = 6;
inline constexpr int32_t TextHeight = 12;

// The full-white colour with an alpha level (0-255) on top.
inline constexpr uint32_t WhiteWithAlpha(uint32_t level) { return level * 0x01000000u + 0x00FFFFFFu; }
// A grey level in all four bytes.
inline constexpr uint32_t GreyInAllBytes(uint32_t level) { return level * 0x01010101u; }

// An interface sprite on a named texture with the interface's load options.
inline vornSDK::DX8::CSprite MakeInterfaceSprite(const std::string& texture,
                                                 uint32_t mode = vornSDK::DX8::SpriteModeAlpha,
                                                 int32_t batchKey = 0) {
  return vornSDK::DX8::CSprite(texture, mode, batchKey, TextureLevels, TexturePool, TextureUsage);
}

// An opacity 0-1 as a level 0-255, truncated as the sprite colours take it.
inline uint32_t LevelOf(float opacity) {
  return static_cast<uint32_t>(static_cast<int32_t>(opacity * 255.0f)) & 0xFFu;
}
