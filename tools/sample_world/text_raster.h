// Text rendered with the game's own font machinery (the GDI glyph outlines of
// the platform layer), for textures that hold text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn_tools {

struct TextCoverage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> levels;  // width x height, 0 (empty) to 255 (covered), first row first
};

// Where a line stands across its field: from x = margin, or with its advance
// centred (a line wider than the field then starts left of it).
enum class TextAlign { Left, Centre };
inline constexpr uint32_t DefaultTextMargin = 2;

// Lays the code page 932 text out on one line, its glyphs `pixelHeight`
// high, centred vertically in a width x height field and across it as
// `align` says; what does not fit is cut off. Throws std::runtime_error when
// the face cannot be made or a glyph cannot be rendered.
TextCoverage RenderTextCoverage(const std::string& cp932Text, const std::string& cp932Face, int pixelHeight,
                                uint32_t width, uint32_t height, uint32_t margin = DefaultTextMargin,
                                TextAlign align = TextAlign::Left);

}  // namespace vorn_tools
