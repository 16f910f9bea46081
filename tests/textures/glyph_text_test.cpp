// Glyph text: Shift_JIS parsing, the layout walk (spaces, tab stops, line
// breaks, clipping) and glyph bitmaps written into their cells.
#include <gtest/gtest.h>

#include <vector>

#include "dx/dx8_3d/vornGlyphConverter.h"
#include "dx/dx8_3d/vornGlyphLayout.h"

using namespace vornSDK::DX8;

namespace {

// The parts of a GlyphPlacement that the cases compare, copied out of the callback. Equality
// covers all five fields; clipped records just whether a clip pointer came with the placement.
struct Placed {
  uint32_t code;
  int32_t x, y, advance;
  bool clipped;
  bool operator==(const Placed&) const = default;
};

// Sits in the same namespace as Placed so that gtest finds it by argument-dependent lookup when a
// comparison fails. It leaves out clipped, so two values that print alike can still differ there.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
  return out << std::hex << p.code << std::dec << "@" << p.x << "," << p.y << "+" << p.advance;
}

// Unit 6, line height 12.
std::vector<Placed> Lay(const std::string& text, const RECT* clip = nullptr, int32_t spacing = -1) {
  std::vector<Placed> out;
  // The walk starts at (100, 50), so expected positions are offsets from there. With spacing -1 a
  // line break moves down by the line height of 12.
  LayoutGlyphs(ParseText(text), 100, 50, spacing, clip, 6, 12, [&](const GlyphPlacement& p) {
    out.push_back({p.code.code, p.x, p.y, p.advance, p.clip != nullptr});
  });
  return out;
}

TEST(GlyphTextTest, ParsesSingleAndDoubleByteCharacters) {
  // The count of 5 holds when the literal ア reaches the parser as the two bytes 83 41.
  const auto codes = ParseText("Aア\x81\x40z\x82");
  ASSERT_EQ(codes.size(), 5u);
  EXPECT_EQ(codes[0].code, 0x41u);
  EXPECT_FALSE(codes[0].doubleByte);
  EXPECT_EQ(codes[1].code, 0x8341u);  // "ア" in code page 932
  EXPECT_TRUE(codes[1].doubleByte);
  EXPECT_EQ(codes[2].code, 0x8140u);
  EXPECT_EQ(codes[3].code, 0x7Au);
  EXPECT_EQ(codes[4].code, 0x8200u);  // a lead byte at the end takes the zero
}

TEST(GlyphTextTest, LaysOutSpacesTabsAndLineBreaks) {
  struct Case {
    const char* what;
    std::string text;
    int32_t spacing;
    std::vector<Placed> placed;
  };
  // Tab stops lie four units (24 pixels) apart, counted from the start x: after "A" the pen is at
  // unit 1, so a tab goes to 100 + 4 * 6 = 124 and a second one to 148. A literal is split before
  // "B" because B is a hex digit and would otherwise join the \x escape.
  const Case cases[] = {
      {"tab after one unit moves three", "A\tB", -1, {{0x41, 100, 50, 6, false}, {0x42, 124, 50, 6, false}}},
      {"second tab moves four", "A\t\tB", -1, {{0x41, 100, 50, 6, false}, {0x42, 148, 50, 6, false}}},
      {"spaces and the wide space draw nothing", "A \x81\x40" "B", -1,
       {{0x41, 100, 50, 6, false}, {0x42, 124, 50, 6, false}}},
      {"double-byte glyphs take two units", "アB", -1, {{0x8341, 100, 50, 12, false}, {0x42, 112, 50, 6, false}}},
      {"line break returns to the start", "AB\nC", -1,
       {{0x41, 100, 50, 6, false}, {0x42, 106, 50, 6, false}, {0x43, 100, 62, 6, false}}},
      {"explicit spacing", "A\nB", 20, {{0x41, 100, 50, 6, false}, {0x42, 100, 70, 6, false}}},
      {"control codes are skipped in place", "A\x01\x7F" "B", -1,
       {{0x41, 100, 50, 6, false}, {0x42, 106, 50, 6, false}}},
      {"trail byte 0x40 is printable", "\x82\x40", -1, {{0x8240, 100, 50, 12, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Lay(c.text, nullptr, c.spacing), c.placed);
  }
}

TEST(GlyphTextTest, ClipSkipsLinesAboveStopsBelowAndDropsGlyphsOutside) {
  struct Case {
    const char* what;
    RECT clip;
    std::string text;
    std::vector<Placed> placed;
  };
  // Sideways, "ABCD" covers 100-106, 106-112, 112-118 and 118-124. A left edge of 113 therefore
  // still shows part of C, and a right edge of 105 ends the line at B while E on the next line is
  // laid out again.
  const Case cases[] = {
      // Lines at y 50, 62, 74, 86 of height 12: the first two end above top 75.
      {"lines above are skipped", {0, 75, 640, 480}, "A\nB\nC\nD",
       {{0x43, 100, 74, 6, true}, {0x44, 100, 86, 6, true}}},
      {"a line reaching the top is drawn", {0, 61, 640, 480}, "A\nB", {{0x41, 100, 50, 6, true},
                                                                       {0x42, 100, 62, 6, true}}},
      {"drawing stops below the bottom", {0, 0, 640, 61}, "A\nB\nC", {{0x41, 100, 50, 6, true}}},
      {"glyphs left of the clip are not placed", {113, 0, 640, 480}, "ABCD",
       {{0x43, 112, 50, 6, true}, {0x44, 118, 50, 6, true}}},
      {"the rest of a line right of the clip is dropped", {0, 0, 105, 480}, "ABCD\nE",
       {{0x41, 100, 50, 6, true}, {0x45, 100, 62, 6, true}}},
      {"text above with no line break draws nothing", {0, 200, 640, 480}, "ABC", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Lay(c.text, &c.clip), c.placed);
  }
}

TEST(GlyphTextTest, LevelsBecomeTexelsInEachGlyphFormat) {
  BuildGlyphLevelTables();
  struct Case {
    D3DFORMAT format;
    // Texels for coverage levels 0, 8 and 16. Formats with several alpha bits keep white and vary
    // alpha; the others turn the level into grey, where 8 gives 127, or 15 in five bits and 31 in
    // six.
    uint32_t empty, half, full;
  };
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, 0x00FFFFFF, 0x88FFFFFF, 0xFFFFFFFF},
      {D3DFMT_A4R4G4B4, 0x0FFF, 0x8FFF, 0xFFFF},
      {D3DFMT_A8R3G3B2, 0x00FF, 0x88FF, 0xFFFF},
      {D3DFMT_R5G6B5, 0x0000, (15u << 11) | (31u << 5) | 15u, 0xFFFF},  // grey 127
      {D3DFMT_X1R5G5B5, 0x8000, 0x8000 | (15u << 10) | (15u << 5) | 15u, 0xFFFF},
      {D3DFMT_A1R5G5B5, 0x8000, 0x8000 | (15u << 10) | (15u << 5) | 15u, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(GlyphTexel(c.format, 0), c.empty);
    EXPECT_EQ(GlyphTexel(c.format, 8), c.half);
    EXPECT_EQ(GlyphTexel(c.format, 16), c.full);
  }
  // Zero bytes marks a format that glyphs are not written in.
  EXPECT_EQ(GlyphBytesPerTexel(D3DFMT_X8R8G8B8), 0u);
}

TEST(GlyphTextTest, GlyphsAreClippedToTheirCell) {
  BuildGlyphLevelTables();
  // A 5 x 3 box of full coverage (rows padded to 8 bytes) in a 4 x 4 cell of a
  // 6 x 6 texture, placed one texel left of and two rows below the cell's top.
  std::vector<uint8_t> bitmap(8 * 3, 16);
  std::vector<uint16_t> texture(36, 0);
  // The cell leaves a border of one texel on its four sides, so a write past any edge of the cell
  // shows up in the comparison below.
  auto* cell = reinterpret_cast<uint8_t*>(&texture[1 * 6 + 1]);  // cell at (1, 1)
  WriteGlyphIntoCell(D3DFMT_A4R4G4B4, bitmap.data(), static_cast<uint32_t>(bitmap.size()), 5, 3, -1, 2, cell, 4,
                     4, 6 * 2);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      // Bitmap columns 0-4 fall on cell columns -1 to 3, so column 0 is cut and the rest land on
      // texture x 1-4. Rows 0-2 fall on cell rows 2-4, so the last is cut and y 3-4 remain. Cell
      // texels outside the bitmap stay 0, not the 0x0FFF of level 0.
      const bool inked = x >= 1 && x <= 4 && y >= 3 && y <= 4;
      EXPECT_EQ(texture[y * 6 + x], inked ? 0xFFFF : 0) << x << "," << y;
    }
  }
}

}  // namespace
