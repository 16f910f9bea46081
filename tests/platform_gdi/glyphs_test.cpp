// Glyph bitmaps of real characters of the installed font, checked by their
// properties: levels, row padding, placement in the glyph cache's cell, blank
// glyphs and the size protocol.
#include "gdi_fixture.h"

namespace {

using gdi_test::FontContext;
using gdi_test::kIdentity;
using gdi_test::MakeLogFont;

// The game's text font after its cache has raised the height: 6 x 20, giving
// cells of 12 x 20 texels.
LOGFONTA GameFont() { return MakeLogFont("ＭＳ ゴシック", 20, 6); }

// Rounds a row of one-byte pixels up to a multiple of four: 9 gives 12, and 12 stays 12.
DWORD Gray4Pitch(UINT width) { return (width + 3) & ~3u; }

// A character code, a label for failure messages and the advance expected at 6 x 20: 6 for
// half-width characters, 12 for full-width ones.
struct CodeCase {
  UINT code;
  const char* what;
  short advance;  // cell increase
};

// Covers one-byte and two-byte codes, and checks every byte of each bitmap as well as the place
// the glyph takes within its cell.
TEST(GdiGlyphTest, Gray4BitmapsHoldLevelsUpTo16InPaddedRowsInsideTheCell) {
  FontContext context(GameFont());
  const TEXTMETRICA tm = context.Metrics();
  const CodeCase cases[] = {
      {0x41, "A", 6}, {0x67, "g", 6}, {0xB1, "half-width ｱ", 6},
      {0x82A0, "あ", 12}, {0x8ABF, "漢", 12}, {0x81A1, "■", 12}, {0x8148, "？", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto glyph = context.Render(c.code);
    const GLYPHMETRICS& gm = glyph.metrics;
    ASSERT_NE(glyph.answer, GDI_ERROR);
    ASSERT_GT(glyph.answer, 0u);
    EXPECT_EQ(gm.gmCellIncX, c.advance);
    EXPECT_EQ(gm.gmCellIncY, 0);
    const DWORD pitch = Gray4Pitch(gm.gmBlackBoxX);
    // The answer must be the padded size. A box 10 wide and 11 high needs 12 * 11 = 132 bytes, not
    // 110.
    ASSERT_EQ(glyph.answer, pitch * gm.gmBlackBoxY);
    int inked = 0;
    for (UINT y = 0; y < gm.gmBlackBoxY; ++y) {
      for (DWORD x = 0; x < pitch; ++x) {
        const unsigned char level = glyph.bits[y * pitch + x];
        // Columns from the box width up to the pitch are padding and must be zero; just the
        // columns before them count as ink.
        if (x >= gm.gmBlackBoxX) {
          EXPECT_EQ(level, 0) << "padding at row " << y;
        } else {
          EXPECT_LE(level, 16);
          inked += level > 0;
        }
      }
    }
    EXPECT_GT(inked, 0);
    // Where the cache puts it: origin.x texels right, ascent - origin.y rows down.
    EXPECT_GE(gm.gmptGlyphOrigin.x, 0);
    // The right edge may reach twice the advance, so this bound is looser than the cell of a
    // full-width glyph.
    EXPECT_LE(gm.gmptGlyphOrigin.x + static_cast<LONG>(gm.gmBlackBoxX), 2 * c.advance);
    // The origin's y is measured upwards from the baseline, so ascent minus y is the first row
    // used. With ascent 17 and y 15 the glyph starts at row 2, and its last row must still lie
    // inside tmHeight.
    EXPECT_GE(tm.tmAscent - gm.gmptGlyphOrigin.y, 0);
    EXPECT_LE(tm.tmAscent - gm.gmptGlyphOrigin.y + static_cast<LONG>(gm.gmBlackBoxY), tm.tmHeight);
  }
}

// A filled square has a predictable shape, so it can check coverage without a reference bitmap.
// The minimum box of 8 x 8 rules out a tiny glyph that would pass the ratio.
TEST(GdiGlyphTest, ASolidSquareIsMostlyFullLevel) {
  FontContext context(GameFont());
  const auto glyph = context.Render(0x81A1);  // ■
  const GLYPHMETRICS& gm = glyph.metrics;
  ASSERT_GT(glyph.answer, 0u);
  const DWORD pitch = Gray4Pitch(gm.gmBlackBoxX);
  int full = 0;
  for (UINT y = 0; y < gm.gmBlackBoxY; ++y)
    for (UINT x = 0; x < gm.gmBlackBoxX; ++x) full += glyph.bits[y * pitch + x] == 16;
  // Multiplying both sides keeps the 70 percent test in integers: a box of 100 pixels needs at
  // least 70 at level 16.
  EXPECT_GE(full * 10, static_cast<int>(gm.gmBlackBoxX * gm.gmBlackBoxY) * 7);
  EXPECT_GE(gm.gmBlackBoxX, 8u);
  EXPECT_GE(gm.gmBlackBoxY, 8u);
}

// Zero means there is nothing to draw and must stay distinct from GDI_ERROR, both for the size
// query and for a call with a buffer.
TEST(GdiGlyphTest, BlankGlyphsAnswerZero) {
  FontContext context(GameFont());
  for (UINT code : {0x20u, 0x8140u}) {  // space, full-width space
    SCOPED_TRACE(code);
    GLYPHMETRICS gm{};
    unsigned char buffer[64];
    EXPECT_EQ(GetGlyphOutlineA(context.dc(), code, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &kIdentity), 0u);
    EXPECT_EQ(GetGlyphOutlineA(context.dc(), code, GGO_GRAY4_BITMAP, &gm, sizeof buffer, buffer, &kIdentity), 0u);
    // The advance is still filled in for a blank glyph, since a space has to move the pen: 6 for
    // the half-width one and 12 for the full-width one.
    EXPECT_EQ(gm.gmCellIncX, code == 0x20 ? 6 : 12);
  }
}

// A buffer one byte short must be refused outright, while a larger one is accepted and the answer
// remains the bitmap size, not the buffer size.
TEST(GdiGlyphTest, SizeQueryAndShortBuffer) {
  FontContext context(GameFont());
  GLYPHMETRICS gm{};
  const DWORD size = GetGlyphOutlineA(context.dc(), 0x82A0, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &kIdentity);
  ASSERT_GT(size, 0u);
  ASSERT_NE(size, GDI_ERROR);
  // Eight spare bytes carry a known value, so a write past the end of the bitmap can be seen at
  // buffer[size].
  std::vector<unsigned char> buffer(size + 8, 0xEE);
  EXPECT_EQ(GetGlyphOutlineA(context.dc(), 0x82A0, GGO_GRAY4_BITMAP, &gm, size - 1, buffer.data(), &kIdentity),
            GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(context.dc(), 0x82A0, GGO_GRAY4_BITMAP, &gm, size + 8, buffer.data(), &kIdentity),
            size);
  EXPECT_EQ(buffer[size], 0xEE) << "nothing written past the bitmap";
}

TEST(GdiGlyphTest, OneBitBitmapRowsArePaddedToFourBytes) {
  FontContext context(GameFont());
  const auto glyph = context.Render(0x81A1, GGO_BITMAP);
  const GLYPHMETRICS& gm = glyph.metrics;
  ASSERT_GT(glyph.answer, 0u);
  // One-bit rows are rounded up to whole 32-bit words: a width of 12 gives (12 + 31) / 32 * 4 = 4
  // bytes, and 33 gives 8.
  const DWORD pitch = (gm.gmBlackBoxX + 31) / 32 * 4;
  ASSERT_EQ(glyph.answer, pitch * gm.gmBlackBoxY);
  int set = 0;
  // The leftmost pixel is the highest bit of its byte. For x = 9 the code reads byte 1 and shifts
  // by 6.
  for (UINT y = 0; y < gm.gmBlackBoxY; ++y)
    for (UINT x = 0; x < gm.gmBlackBoxX; ++x) set += (glyph.bits[y * pitch + x / 8] >> (7 - x % 8)) & 1;
  EXPECT_GE(set * 10, static_cast<int>(gm.gmBlackBoxX * gm.gmBlackBoxY) * 7);
}

// The top level depends on the format, 4 for GGO_GRAY2_BITMAP and 64 for GGO_GRAY8_BITMAP; the
// solid square is used because its inside reaches full coverage.
TEST(GdiGlyphTest, OtherGreyFormatsScaleTheirLevels) {
  FontContext context(GameFont());
  for (auto [format, top] : {std::pair{GGO_GRAY2_BITMAP, 4}, std::pair{GGO_GRAY8_BITMAP, 64}}) {
    const auto glyph = context.Render(0x81A1, format);
    ASSERT_GT(glyph.answer, 0u);
    int highest = 0;
    // Padding bytes are scanned too, but zeros cannot raise the maximum.
    for (unsigned char level : glyph.bits) highest = std::max<int>(highest, level);
    EXPECT_EQ(highest, top);
  }
}

// GGO_METRICS has no bitmap to size, so its return value is merely checked against GDI_ERROR. The
// box and the vertical origin must agree with the grey format, so that a caller can lay out text
// before rendering.
TEST(GdiGlyphTest, MetricsOnlyMatchTheBitmapMetrics) {
  FontContext context(GameFont());
  GLYPHMETRICS metricsOnly{}, withBitmap{};
  EXPECT_NE(GetGlyphOutlineA(context.dc(), 0x8ABF, GGO_METRICS, &metricsOnly, 0, nullptr, &kIdentity), GDI_ERROR);
  GetGlyphOutlineA(context.dc(), 0x8ABF, GGO_GRAY4_BITMAP, &withBitmap, 0, nullptr, &kIdentity);
  EXPECT_EQ(metricsOnly.gmBlackBoxX, withBitmap.gmBlackBoxX);
  EXPECT_EQ(metricsOnly.gmBlackBoxY, withBitmap.gmBlackBoxY);
  EXPECT_EQ(metricsOnly.gmptGlyphOrigin.y, withBitmap.gmptGlyphOrigin.y);
}

TEST(GdiGlyphTest, BoldDrawsMoreInk) {
  FontContext regular(GameFont());
  FontContext bold(MakeLogFont("ＭＳ ゴシック", 20, 6, FIXED_PITCH, FW_BOLD));
  // Adding up the levels measures coverage, so thicker strokes count even where they just darken
  // pixels at the edges.
  auto ink = [](const FontContext::Glyph& glyph) {
    int sum = 0;
    for (unsigned char level : glyph.bits) sum += level;
    return sum;
  };
  EXPECT_GT(ink(bold.Render(0x8ABF)), ink(regular.Render(0x8ABF)));
}

// Codes that do not form a valid code page 932 character must still get an answer other than
// GDI_ERROR, whatever glyph is used for them.
TEST(GdiGlyphTest, CodesWithoutACharacterStillAnswer) {
  FontContext context(GameFont());
  // A lone lead byte and a lead byte with an impossible trail byte.
  for (UINT code : {0x81u, 0x8120u}) {
    GLYPHMETRICS gm{};
    EXPECT_NE(GetGlyphOutlineA(context.dc(), code, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  }
}

// Each call spoils one argument of an otherwise valid request: the context, the metrics pointer,
// the matrix or the format. A failure can thus be traced to a single check.
TEST(GdiGlyphTest, RefusedCalls) {
  FontContext context(GameFont());
  GLYPHMETRICS gm{};
  EXPECT_EQ(GetGlyphOutlineA(nullptr, 0x41, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(context.dc(), 0x41, GGO_GRAY4_BITMAP, nullptr, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(context.dc(), 0x41, GGO_GRAY4_BITMAP, &gm, 0, nullptr, nullptr), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(context.dc(), 0x41, GGO_NATIVE, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
  EXPECT_EQ(GetGlyphOutlineA(context.dc(), 0x41, 42, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
}

TEST(GdiGlyphTest, ATransformMirrorsTheGlyph) {
  FontContext context(GameFont());
  // The first element is -1.0, which negates x and leaves y alone.
  const MAT2 mirror{{0, -1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS plain{}, mirrored{};
  GetGlyphOutlineA(context.dc(), 0x41, GGO_GRAY4_BITMAP, &plain, 0, nullptr, &kIdentity);
  GetGlyphOutlineA(context.dc(), 0x41, GGO_GRAY4_BITMAP, &mirrored, 0, nullptr, &mirror);
  // Mirroring keeps the width of the box but moves it to the left of the origin. A box spanning 1
  // to 5 would span -5 to -1, and the advance turns negative as well.
  EXPECT_EQ(mirrored.gmBlackBoxX, plain.gmBlackBoxX);
  EXPECT_LT(mirrored.gmCellIncX, 0);
  EXPECT_LT(mirrored.gmptGlyphOrigin.x, 0);
}

}  // namespace
