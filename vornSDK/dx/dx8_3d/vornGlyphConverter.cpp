/*
 * Turns glyph coverage into texels and writes them into a clipped cell. BuildGlyphLevelTables
 * works out the values per grey level, GlyphTexel picks or packs one for a format, and
 * WriteGlyphIntoCell applies that to each visible bitmap byte. The tables are shared and start as
 * zeros, so they must be filled before the first glyph is converted.
 */
#include "dx/dx8_3d/vornGlyphConverter.h"

#include <cstring>

namespace vornSDK::DX8 {

namespace {

uint32_t white32[17];
uint16_t white4444[17];
uint16_t white8332[17];
uint8_t grey[17];

}  // namespace

void BuildGlyphLevelTables() {
  for (uint32_t level = 0; level <= 16; ++level) {
    // Level 8 has alpha 8 * 17 = 136, giving 0x88FFFFFF, 0x8FFF and 0x88FF, and grey 127. Level 16
    // would give 272, too large for the alpha byte, so full coverage is set apart.
    const bool full = level == 16;
    white32[level] = full ? 0xFFFFFFFFu : ((level * 17) << 24) + 0xFFFFFF;
    white4444[level] = full ? 0xFFFF : static_cast<uint16_t>(level * 4096 + 0x0FFF);
    white8332[level] = full ? 0xFFFF : static_cast<uint16_t>((level * 17) * 256 + 0xFF);
    grey[level] = static_cast<uint8_t>(level * 15.9375);
  }
}

uint32_t GlyphBytesPerTexel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return 4;
    case D3DFMT_A4R4G4B4: case D3DFMT_A8R3G3B2: case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5:
      return 2;
    default: return 0;
  }
}

uint32_t GlyphTexel(D3DFORMAT format, uint32_t level) {
  if (level > 16) level = 16;
  const uint32_t g = grey[level];
  switch (format) {
    case D3DFMT_A8R8G8B8: return white32[level];
    case D3DFMT_A4R4G4B4: return white4444[level];
    case D3DFMT_A8R3G3B2: return white8332[level];
    // Grey 127 packs as 15, 31, 15, which is 0x7BEF.
    case D3DFMT_R5G6B5: return ((g >> 3) << 11) | ((g >> 2) << 5) | (g >> 3);
    case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: return 0x8000 | ((g >> 3) << 10) | ((g >> 3) << 5) | (g >> 3);
    default: return 0;
  }
}

void WriteGlyphIntoCell(D3DFORMAT format, const uint8_t* bitmap, uint32_t bitmapSize, uint32_t boxWidth,
                        uint32_t boxHeight, int32_t left, int32_t top, uint8_t* cell, uint32_t cellWidth,
                        uint32_t cellHeight, uint32_t pitch) {
  const uint32_t bytes = GlyphBytesPerTexel(format);
  if (bytes == 0 || bitmap == nullptr) return;
  // A width of 5 takes 8 bytes per row. The 64-bit sum keeps a huge width from wrapping to a small
  // stride.
  const uint64_t stride = (static_cast<uint64_t>(boxWidth) + 3) & ~uint64_t{3};
  for (uint32_t row = 0; row < boxHeight; ++row) {
    const int64_t y = static_cast<int64_t>(top) + row;
    if (y < 0) continue;
    // Later rows lie still lower and further into the bitmap, so the loop can stop here, while a
    // row above the cell is only skipped.
    if (y >= cellHeight || (row + 1) * stride > bitmapSize) break;
    const uint8_t* source = bitmap + row * stride;
    uint8_t* line = cell + static_cast<size_t>(y) * pitch;
    for (uint32_t column = 0; column < boxWidth; ++column) {
      const int64_t x = static_cast<int64_t>(left) + column;
      if (x < 0) continue;
      if (x >= cellWidth) break;
      const uint32_t texel = GlyphTexel(format, source[column]);
      // Copies the low bytes of the texel on a little-endian machine, with no alignment needed.
      std::memcpy(line + static_cast<size_t>(x) * bytes, &texel, bytes);
    }
  }
}

}  // namespace vornSDK::DX8
