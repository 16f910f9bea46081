/*
 * Splits text into single and double-byte codes and gives each printable one a pen position. Walk
 * holds the pen and handles spaces, tabs and line breaks; LayoutGlyphs drives it and calls place
 * for the glyphs. With a clip rectangle, lines above it and the rest of a line beyond its right
 * edge are skipped, and the walk ends below it.
 */
#include "dx/dx8_3d/vornGlyphLayout.h"

#include "Common/vornString.h"

namespace vornSDK::DX8 {

std::vector<GlyphCode> ParseText(const std::string& text) {
  std::vector<GlyphCode> codes;
  ParseText(text, codes);
  return codes;
}

void ParseText(const std::string& text, std::vector<GlyphCode>& codes) {
  codes.clear();
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
  const size_t size = text.size();
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = bytes[i];
    if (Common::IsLeadByte(b)) {
      // Bytes 0x81 0x40 become the code 0x8140. A lead byte at the very end gets trail 0, and
      // Control then skips it because its low byte is below 0x20.
      const uint8_t trail = (i + 1 < size) ? bytes[i + 1] : 0;  // c_str() ends with the zero
      codes.push_back({true, static_cast<uint32_t>(b) * 256 + trail});
      if (i + 1 >= size) break;
      ++i;
    } else {
      codes.push_back({false, b});
    }
  }
}

namespace {

enum class Step { Moved, NewLine, Skipped, Printable };

struct Walk {
  int32_t x0, x, y, spacing, unit;
  uint32_t column = 0;  // units since the last tab stop or line start

  // Spaces, tabs and line breaks move the pen; other control codes are skipped.
  Step Control(const GlyphCode& g) {
    switch (g.code) {
      case 0x20: x += unit; column += 1; return Step::Moved;
      case 0x8140: x += 2 * unit; column += 2; return Step::Moved;
      // At column 6 the tab moves 4 - 2 = 2 units, at column 4 a full 4. The count may restart at
      // 0 because only its remainder by 4 matters.
      case 9: x += static_cast<int32_t>(4 - column % 4) * unit; column = 0; return Step::Moved;
      case 10: NewLine(); return Step::NewLine;
      default: break;
    }
    const uint32_t low = g.code & 0xFF;
    if (low == 0x7F || low < 0x20) return Step::Skipped;
    return Step::Printable;
  }
  void NewLine() {
    x = x0;
    y += spacing;
    column = 0;
  }
  int32_t Advance(const GlyphCode& g) const { return g.doubleByte ? 2 * unit : unit; }
  void Move(const GlyphCode& g) {
    x += Advance(g);
    column += g.doubleByte ? 2 : 1;
  }
};

// Answers codes.size() when no line break is left.
size_t NextNewLine(const std::vector<GlyphCode>& codes, size_t from) {
  while (from < codes.size() && codes[from].code != 10) ++from;
  return from;
}

}  // namespace

void LayoutGlyphs(const std::vector<GlyphCode>& codes, int32_t x, int32_t y, int32_t lineSpacing, const RECT* clip,
                  int32_t unit, int32_t lineHeight, VTL::function_ref<void(const GlyphPlacement&)> place) {
  // A negative spacing selects the line height; 0 is kept and puts the lines on top of each other.
  Walk walk{x, x, y, lineSpacing < 0 ? lineHeight : lineSpacing, unit};
  if (clip == nullptr) {
    for (const GlyphCode& g : codes) {
      if (walk.Control(g) != Step::Printable) continue;
      place({g, walk.x, walk.y, walk.Advance(g), nullptr});
      walk.Move(g);
    }
    return;
  }
  // True once the current line has passed the vertical tests; each line break clears it so that
  // the next line is tested.
  bool inside = false;
  size_t i = 0;
  while (i < codes.size()) {
    if (!inside) {
      if (walk.y > clip->bottom) return;
      if (walk.y + lineHeight < clip->top) {
        // The line lies above the clip: go on after its line break.
        const size_t newline = NextNewLine(codes, i);
        if (newline >= codes.size()) return;
        walk.NewLine();
        i = newline + 1;
        continue;
      }
      inside = true;
    }
    if (walk.x > clip->right) {
      const size_t newline = NextNewLine(codes, i);
      if (newline >= codes.size()) return;
      walk.NewLine();
      inside = false;
      i = newline + 1;
      continue;
    }
    const GlyphCode& g = codes[i++];
    const Step step = walk.Control(g);
    if (step == Step::NewLine) {
      inside = false;
    } else if (step == Step::Printable) {
      // With unit 8 and clip left 0, a single-byte glyph at x = -5 ends at 3 and is placed, while
      // one at -10 ends at -2 and only moves the pen.
      if (walk.x + walk.Advance(g) >= clip->left) place({g, walk.x, walk.y, walk.Advance(g), clip});
      walk.Move(g);
    }
  }
}

}  // namespace vornSDK::DX8
