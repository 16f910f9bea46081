// Pictures with shape for the sample's interface and effects: an RGBA canvas
// and the shapes drawn on it (window frames, discs, rings, diamonds, arrows,
// hand cursors, checkers and grids, soft sparks, item icons), each edge
// smoothed by 4 x 4 samples a pixel, and the canvas turned into a texture
// pack image (a palette of its most used colours, alpha in its own plane).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "formats/ptx_writer.h"

namespace vorn_tools {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // 0 to 1, not premultiplied
};

// 0xRRGGBB with an alpha of 0 to 255.
Rgba MakeRgba(uint32_t rgb, uint8_t alpha = 255);

class Canvas {
 public:
  Canvas(uint32_t width, uint32_t height, Rgba clear = {});
  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }
  const Rgba& At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  Rgba& At(uint32_t x, uint32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }

  // The colour laid over what is there, weighted by coverage (0 to 1).
  void Over(uint32_t x, uint32_t y, Rgba colour, float coverage);
  // The pixel moved toward the colour by coverage (colour and alpha both):
  // a window's inner part replaces its border instead of lying on it.
  void Replace(uint32_t x, uint32_t y, Rgba colour, float coverage);

 private:
  uint32_t width, height;
  std::vector<Rgba> pixels;
};

// A point-in-shape test in pixel coordinates (pixel x covers x to x + 1).
using Inside = std::function<bool(float x, float y)>;

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

enum class Paint { Over, Replace };

// The shape filled in one colour within the box, its edges smoothed.
void FillShape(Canvas& canvas, const Box& bounds, const Inside& inside, Rgba colour, Paint paint = Paint::Over);

Inside RoundedRect(Box box, float radius);
Inside Disc(float cx, float cy, float radius);
Inside Ring(float cx, float cy, float outer, float thickness);
Inside Diamond(float cx, float cy, float rx, float ry);
Inside Polygon(std::vector<std::pair<float, float>> points);  // even-odd rule
Inside Capsule(float x0, float y0, float x1, float y1, float halfWidth);

// A window frame: a border of `border` pixels in one colour and alpha, the
// inside in another (a translucent inside lets the field show through).
void DrawFrame(Canvas& canvas, Box box, float border, float radius, Rgba edge, Rgba inner);

// Direction of arrows and hands.
enum class Facing { Left, Right, Up, Down };

// An arrow head with a short shaft, pointing to `facing`, filling the box.
void DrawArrow(Canvas& canvas, Box box, Facing facing, Rgba colour, Rgba outline);
// A pointing hand (fist and index finger), the finger toward `facing`
// (left or right).
void DrawHand(Canvas& canvas, Box box, Facing facing, Rgba colour, Rgba outline);

// Squares of `cell` pixels alternating two colours; a grid of lines one
// pixel wide every `cell` pixels over a background.
void DrawChecker(Canvas& canvas, Box box, uint32_t cell, Rgba first, Rgba second);
void DrawGrid(Canvas& canvas, Box box, uint32_t cell, Rgba line, Rgba background);

// A soft light: full in the centre, its alpha falling off to nothing at the
// box's edge, with `rays` thin rays (0, 4 or 8) along the axes and diagonals.
// A light drawn by adding its colour (`adding`) ignores alpha beyond the
// alpha test, so its colour falls off with its alpha as well.
void DrawSpark(Canvas& canvas, Box box, Rgba colour, int rays, bool adding = false);

// An item icon: a disc of the kind's colour with a darker rim and the kind's
// symbol on it in `ink`. Answers false for a symbol it does not know.
bool DrawIcon(Canvas& canvas, Box box, const std::string& symbol, Rgba disc, Rgba ink);
// The symbols DrawIcon knows, for error messages.
const std::vector<std::string>& IconSymbols();

// The canvas as a pack image: exact colours while 256 are enough, else the
// 256 most used and every other colour on its nearest. The type is 1 when
// any pixel is not opaque and `type` is negative, else `type`.
PtxImage CanvasToPtxImage(const Canvas& canvas, const std::string& name, int type = -1);

}  // namespace vorn_tools
