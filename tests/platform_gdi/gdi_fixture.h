// A memory context with one font selected, as the glyph cache sets it up.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

namespace gdi_test {

// Zero-initialising the structure and copying at most LF_FACESIZE - 1 bytes keeps the face name
// terminated, even when a long name is cut.
inline LOGFONTA MakeLogFont(const char* face, LONG height, LONG width, BYTE pitch = FIXED_PITCH,
                            LONG weight = FW_NORMAL) {
  LOGFONTA logFont{};
  logFont.lfHeight = height;
  logFont.lfWidth = width;
  logFont.lfWeight = weight;
  logFont.lfCharSet = DEFAULT_CHARSET;
  logFont.lfPitchAndFamily = pitch;
  std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
  return logFont;
}

// A FIXED holds its fraction first and its whole part second, so {0, 1} is 1.0 and the matrix has
// ones on its diagonal.
constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// Owns the font and the context for one test. Creation failures are not reported here; they show
// up as null members.
class FontContext {
 public:
  explicit FontContext(const LOGFONTA& logFont) {
    font_ = CreateFontIndirectA(&logFont);
    dc_ = CreateCompatibleDC(nullptr);
    if (font_ && dc_) displaced_ = SelectObject(dc_, font_);
  }
  ~FontContext() {
    // The old object goes back first, so the font is no longer selected when it is deleted.
    if (dc_ && displaced_) SelectObject(dc_, displaced_);
    if (dc_) DeleteDC(dc_);
    if (font_) DeleteObject(font_);
  }
  FontContext(const FontContext&) = delete;
  FontContext& operator=(const FontContext&) = delete;

  HFONT font() const { return font_; }
  HDC dc() const { return dc_; }
  HGDIOBJ displaced() const { return displaced_; }
  TEXTMETRICA Metrics() const {
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc_, &tm));
    return tm;
  }

  // One glyph in a format: the answer, its metrics and the bitmap.
  struct Glyph {
    DWORD answer = 0;
    GLYPHMETRICS metrics{};
    std::vector<unsigned char> bits;
  };
  // Asks for the size first, then fetches the bitmap into a buffer of that size. An error or a
  // blank glyph returns early with empty bits.
  Glyph Render(UINT code, UINT format = GGO_GRAY4_BITMAP) const {
    Glyph glyph;
    const DWORD size = GetGlyphOutlineA(dc_, code, format, &glyph.metrics, 0, nullptr, &kIdentity);
    if (size == GDI_ERROR || size == 0) {
      glyph.answer = size;
      return glyph;
    }
    // The fill value 0xCD is above every grey level and not zero, so bytes left unwritten fail the
    // level and padding checks.
    glyph.bits.assign(size, 0xCD);
    glyph.answer = GetGlyphOutlineA(dc_, code, format, &glyph.metrics, size, glyph.bits.data(), &kIdentity);
    return glyph;
  }

 private:
  HFONT font_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ displaced_ = nullptr;
};

}  // namespace gdi_test
