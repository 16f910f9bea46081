// Text layout of the glyph text: Shift_JIS texts split into glyph codes, and
// the walk that places them on lines with spaces, tab stops every four units,
// line breaks and an optional clip rectangle. The text sprite queues what the
// walk places.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VTL/function_ref.h"

namespace vornSDK::DX8 {

struct GlyphCode {
  bool doubleByte = false;
  // The byte of a single-byte character; lead x 256 + trail of a double-byte one.
  uint32_t code = 0;
};

// A lead byte is 0x81 to 0x9F or 0xE0 to 0xFC; a lead byte at the very end
// takes the terminating zero as its trail.
std::vector<GlyphCode> ParseText(const std::string& text);
// The same into `codes`, replacing its contents and keeping its room.
void ParseText(const std::string& text, std::vector<GlyphCode>& codes);

struct GlyphPlacement {
  GlyphCode code;
  int32_t x = 0, y = 0;
  int32_t advance = 0;  // the drawn width: one unit, two for a double-byte glyph
  const RECT* clip = nullptr;
};

// Places the printable glyphs from (x, y). `unit` is the advance of a
// single-byte glyph, `lineHeight` the drawn line height; a negative
// `lineSpacing` means the line height. With a clip rectangle, lines above it
// are skipped, the walk stops at the first line below it, and glyphs wholly
// left or right of it are not placed.
void LayoutGlyphs(const std::vector<GlyphCode>& codes, int32_t x, int32_t y, int32_t lineSpacing, const RECT* clip,
                  int32_t unit, int32_t lineHeight, VTL::function_ref<void(const GlyphPlacement&)> place);

}  // namespace vornSDK::DX8
