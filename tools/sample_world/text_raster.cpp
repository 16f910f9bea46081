/*
 * Draws one line of code page 932 text into an 8-bit coverage field with GDI. A font and a memory
 * device context live for the length of one call; the text is then walked character by character,
 * each glyph fetched as a grey bitmap and merged into the field at a moving pen. Centred text is
 * walked twice, since its advance must be known before the first glyph is placed.
 */
#include "sample_world/text_raster.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <platform/codepage.h>

namespace vorn_tools {
namespace {

// GDI wants a transform for each outline; each entry is a fraction and a whole part, so {0, 1} is
// 1.0 and glyphs stay unscaled.
const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// GDI handles released in reverse order of making.
class FontContext {
 public:
  FontContext(const std::string& face, int pixelHeight) {
    LOGFONTA description{};
    // A positive height asks for the character cell, ascent plus descent, not the letter body
    // alone.
    description.lfHeight = pixelHeight;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = SHIFTJIS_CHARSET;
    // The description starts zeroed and its last byte is never written, so a longer face name is
    // cut but still terminated.
    std::strncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    font = CreateFontIndirectA(&description);
    dc = CreateCompatibleDC(nullptr);
    if (font == nullptr || dc == nullptr) throw std::runtime_error("cannot make the font " + Utf8(face));
    previous = SelectObject(dc, font);
  }
  ~FontContext() {
    if (dc != nullptr) {
      // The font must leave the context before it is deleted.
      SelectObject(dc, previous);
      DeleteDC(dc);
    }
    if (font != nullptr) DeleteObject(font);
  }
  FontContext(const FontContext&) = delete;
  FontContext& operator=(const FontContext&) = delete;

  HDC Context() const { return dc; }
  static std::string Utf8(const std::string& cp932) { return platform::Utf8FromCp932(cp932); }

 private:
  HFONT font = nullptr;
  HDC dc = nullptr;
  HGDIOBJ previous = nullptr;
};

// The next character's code (a lead byte takes its trail byte), `i` moved past it.
UINT NextCode(const std::string& text, size_t& i) {
  UINT code = static_cast<unsigned char>(text[i++]);
  // A lead byte that ends the text has no trail byte and is returned alone.
  if (platform::IsCp932LeadByte(static_cast<unsigned char>(code)) && i < text.size()) {
    code = (code << 8) | static_cast<unsigned char>(text[i++]);
  }
  return code;
}

// The pen's travel over the whole line.
int LineAdvance(const FontContext& context, const std::string& text) {
  int advance = 0;
  for (size_t i = 0; i < text.size();) {
    const UINT code = NextCode(text, i);
    GLYPHMETRICS gm{};
    if (GetGlyphOutlineA(context.Context(), code, GGO_METRICS, &gm, 0, nullptr, &kIdentity) == GDI_ERROR) {
      throw std::runtime_error("cannot measure the text " + FontContext::Utf8(text));
    }
    advance += gm.gmCellIncX;
  }
  return advance;
}

}  // namespace

TextCoverage RenderTextCoverage(const std::string& text, const std::string& face, int pixelHeight, uint32_t width,
                                uint32_t height, uint32_t margin, TextAlign align) {
  TextCoverage out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)};
  FontContext context(face, pixelHeight);
  TEXTMETRICA metrics{};
  if (!GetTextMetricsA(context.Context(), &metrics)) throw std::runtime_error("cannot measure the font");
  const int lineHeight = metrics.tmAscent + metrics.tmDescent;
  // Centres ascent plus descent, then steps down to the baseline: height 32 with ascent 20 and
  // descent 4 gives 4 + 20 = 24.
  const int baseline = (static_cast<int>(height) - lineHeight) / 2 + metrics.tmAscent;
  int penX = align == TextAlign::Centre ? (static_cast<int>(width) - LineAdvance(context, text)) / 2
                                        : static_cast<int>(margin);
  std::vector<uint8_t> glyph;
  for (size_t i = 0; i < text.size();) {
    const UINT code = NextCode(text, i);
    GLYPHMETRICS gm{};
    const DWORD size = GetGlyphOutlineA(context.Context(), code, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &kIdentity);
    if (size == GDI_ERROR) {
      throw std::runtime_error("cannot render the text " + FontContext::Utf8(text));
    }
    // A blank such as a space has no bitmap and only moves the pen.
    if (size > 0) {
      glyph.assign(size, 0);
      if (GetGlyphOutlineA(context.Context(), code, GGO_GRAY8_BITMAP, &gm, size, glyph.data(), &kIdentity) ==
          GDI_ERROR) {
        throw std::runtime_error("cannot render the text " + FontContext::Utf8(text));
      }
      // Bitmap rows are padded to four bytes: a box 5 wide has a pitch of 8.
      const uint32_t pitch = (gm.gmBlackBoxX + 3) & ~3u;
      for (uint32_t y = 0; y < gm.gmBlackBoxY; ++y) {
        // The glyph origin is measured upwards from the baseline to the top of the box, field rows
        // downwards, hence the subtraction.
        const int ty = baseline - gm.gmptGlyphOrigin.y + static_cast<int>(y);
        if (ty < 0 || ty >= static_cast<int>(height)) continue;
        for (uint32_t x = 0; x < gm.gmBlackBoxX; ++x) {
          const int tx = penX + gm.gmptGlyphOrigin.x + static_cast<int>(x);
          if (tx < 0 || tx >= static_cast<int>(width)) continue;
          // Grey levels run 0 to 64.
          const unsigned level = glyph[y * pitch + x];
          uint8_t& cell = out.levels[static_cast<size_t>(ty) * width + static_cast<size_t>(tx)];
          // Level 32 becomes 127 and 64 becomes 255. Keeping the larger value stops overlapping
          // glyph boxes from erasing each other's edges.
          cell = static_cast<uint8_t>(std::max<unsigned>(cell, std::min(255u, level * 255u / 64u)));
        }
      }
    }
    penX += gm.gmCellIncX;
  }
  return out;
}

}  // namespace vorn_tools
