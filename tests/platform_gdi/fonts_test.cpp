// Fonts: face names to installed fonts, the cell height and average width a
// description asks for, and the objects behind the handles.
#include <platform/gdi_fonts.h>

#include "gdi_fixture.h"

namespace {

using gdi_test::FontContext;
using gdi_test::MakeLogFont;

// Pairs a requested face and pitch with the installed family expected to stand in for it; the
// pitch matters for the rows whose name is unknown.
struct FaceCase {
  const char* face;  // code page 932
  BYTE pitch;
  const char* family;
};

// An unknown name falls back by pitch, fixed to IPAGothic and variable to IPAPGothic, and an empty
// name with the default pitch lands on the fixed face. Each row creates a real font and asks the
// layer which family stands behind the handle.
TEST(GdiFontTest, FaceNamesMapToTheInstalledJapaneseFonts) {
  const FaceCase cases[] = {
      {"ＭＳ ゴシック", FIXED_PITCH, "IPAGothic"},
      {"ＭＳ Ｐゴシック", VARIABLE_PITCH, "IPAPGothic"},
      {"ＭＳ Ｐゴシック", FIXED_PITCH, "IPAPGothic"},  // the name decides, not the pitch
      {"存在しない書体", FIXED_PITCH, "IPAGothic"},
      {"存在しない書体", VARIABLE_PITCH, "IPAPGothic"},
      {"", DEFAULT_PITCH, "IPAGothic"},
      {"IPAPGothic", FIXED_PITCH, "IPAPGothic"},  // installed under its own name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    const LOGFONTA logFont = MakeLogFont(c.face, 20, 6, c.pitch);
    HFONT font = CreateFontIndirectA(&logFont);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(platform::FontSourceOf(font).family, c.family);
    EXPECT_TRUE(DeleteObject(font));
  }
}

// A positive lfHeight asks for the whole cell, so it must come back unchanged as tmHeight,
// internal leading included. For 20 x 6 that means height 20, average width 6 and maximum width
// 12.
TEST(GdiFontTest, PositiveHeightIsTheCellAndWidthTheAverage) {
  struct Case {
    LONG height, width;
  };
  for (const Case& c : {Case{20, 6}, Case{16, 8}, Case{12, 6}, Case{24, 12}, Case{20, 0}}) {
    SCOPED_TRACE(testing::Message() << c.height << " x " << c.width);
    FontContext context(MakeLogFont("ＭＳ ゴシック", c.height, c.width));
    // A non-null displaced object proves that the font was created and selected; otherwise the
    // metrics below would describe some other font.
    ASSERT_NE(context.displaced(), nullptr);
    const TEXTMETRICA tm = context.Metrics();
    EXPECT_EQ(tm.tmHeight, c.height);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmAscent, tm.tmDescent);
    if (c.width) {
      EXPECT_EQ(tm.tmAveCharWidth, c.width);
      EXPECT_EQ(tm.tmMaxCharWidth, 2 * c.width);  // the full-width glyphs of the fixed face
    } else {
      // Width 0 leaves the width to the font, so half the character height is expected, with one
      // pixel allowed for rounding.
      EXPECT_NEAR(tm.tmAveCharWidth, (tm.tmHeight - tm.tmInternalLeading) / 2, 1);
    }
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    // Despite its name, a set TMPF_FIXED_PITCH bit means variable pitch, so a fixed face must
    // leave it clear.
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the gothic face is fixed-pitch";
  }
}

// A negative lfHeight asks for the character height without internal leading. With -16 the
// difference must be exactly 16, and the cell itself comes out taller.
TEST(GdiFontTest, NegativeHeightIsTheCharacterHeight) {
  FontContext context(MakeLogFont("ＭＳ Ｐゴシック", -16, 0, VARIABLE_PITCH));
  const TEXTMETRICA tm = context.Metrics();
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);
  EXPECT_GT(tm.tmHeight, 16);
  EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the P face is proportional";
}

// Strikeout stays unset here, which shows that each style flag is carried separately and not
// switched on along with the others.
TEST(GdiFontTest, DescriptionFieldsReachTheMetrics) {
  LOGFONTA logFont = MakeLogFont("ＭＳ ゴシック", 20, 6, FIXED_PITCH, FW_BOLD);
  logFont.lfItalic = 1;
  logFont.lfUnderline = 1;
  FontContext context(logFont);
  const TEXTMETRICA tm = context.Metrics();
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(tm.tmItalic, 1);
  EXPECT_EQ(tm.tmUnderlined, 1);
  EXPECT_EQ(tm.tmStruckOut, 0);
}

TEST(GdiFontTest, CreateFontAMatchesTheDescription) {
  HFONT font = CreateFontA(20, 6, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH, "ＭＳ ゴシック");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(platform::FontSourceOf(font).family, "IPAGothic");
  EXPECT_TRUE(DeleteObject(font));
}

// Follows the usual round trip: SelectObject hands back the object it replaces, and that object
// must be selected again before the font is deleted.
TEST(GdiObjectTest, SelectingAFontDisplacesTheSystemFontAndGivesItBack) {
  const LOGFONTA logFont = MakeLogFont("ＭＳ ゴシック", 20, 6);
  HFONT font = CreateFontIndirectA(&logFont);
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(font, nullptr);
  ASSERT_NE(dc, nullptr);
  TEXTMETRICA system{};
  ASSERT_TRUE(GetTextMetricsA(dc, &system));  // a fresh context already holds a font
  HGDIOBJ displaced = SelectObject(dc, font);
  ASSERT_NE(displaced, nullptr);
  EXPECT_NE(displaced, static_cast<HGDIOBJ>(font));
  EXPECT_EQ(SelectObject(dc, displaced), static_cast<HGDIOBJ>(font));
  EXPECT_TRUE(DeleteObject(displaced)) << "the system font ignores deletion";
  // Selecting the system font once more shows that the successful deletion above left its handle
  // usable.
  EXPECT_NE(SelectObject(dc, displaced), nullptr);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(font));
}

// Deletion retires the handle at once, but the context goes on using the font it holds. Metrics
// and rendering must therefore still work while a second delete of the same handle fails.
TEST(GdiObjectTest, AFontDeletedWhileSelectedKeepsDrawing) {
  FontContext context(MakeLogFont("ＭＳ ゴシック", 20, 6));
  ASSERT_TRUE(DeleteObject(context.font()));
  EXPECT_EQ(context.Metrics().tmHeight, 20);
  EXPECT_GT(context.Render(0x82A0).answer, 0u);  // あ
  EXPECT_FALSE(DeleteObject(context.font())) << "the handle is gone";
}

// Each call gets a null or a handle of the wrong kind and must report failure through its own
// return value.
TEST(GdiObjectTest, BadHandlesAreRefused) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  const LOGFONTA logFont = MakeLogFont("ＭＳ ゴシック", 20, 6);
  HFONT font = CreateFontIndirectA(&logFont);
  TEXTMETRICA tm{};
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
  EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(font), font), nullptr) << "a font is not a context";
  EXPECT_FALSE(DeleteObject(dc)) << "contexts go with DeleteDC";
  EXPECT_FALSE(GetTextMetricsA(reinterpret_cast<HDC>(font), &tm));
  EXPECT_FALSE(GetTextMetricsA(dc, nullptr));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  // The error code belongs to the second DeleteDC just above, so no other call may come between
  // them.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(DeleteObject(font));
}

}  // namespace
