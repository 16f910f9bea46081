// Glyph bitmaps of 17 grey levels (0 empty to 16 full, rows padded to four
// bytes) into texels: white with the coverage as alpha for the formats with
// alpha, the coverage as a grey brightness on black for the others.
#pragma once

#include <d3d8.h>

#include <cstdint>

namespace vornSDK::DX8 {

// Fills the level tables; the device calls it once at start.
void BuildGlyphLevelTables();
// 4 or 2 for the glyph formats; 0 for a format without a converter.
uint32_t GlyphBytesPerTexel(D3DFORMAT format);
// The texel of a grey level (levels above 16 read as 16).
uint32_t GlyphTexel(D3DFORMAT format, uint32_t level);

// Writes a bitmap of `boxWidth` x `boxHeight` (`bitmapSize` bytes) into a cell
// of `cellWidth` x `cellHeight` texels at `cell` (rows `pitch` bytes apart),
// its top-left at (left, top) inside the cell. Whatever lies outside the cell
// or beyond the bitmap is left out.
void WriteGlyphIntoCell(D3DFORMAT format, const uint8_t* bitmap, uint32_t bitmapSize, uint32_t boxWidth,
                        uint32_t boxHeight, int32_t left, int32_t top, uint8_t* cell, uint32_t cellWidth,
                        uint32_t cellHeight, uint32_t pitch);

}  // namespace vornSDK::DX8
