/*
 * Draws small antialiased pictures in floating-point colour and turns them into palette images. A
 * shape is a function that tells whether a point lies inside it; FillShape samples it over the
 * pixels of a box and blends the colour in by the share of samples hit. Frames, arrows, hands and
 * icons are built from such fills, while checkers, grids and sparks compute each pixel directly.
 * Icon symbols are lists of strokes in a unit square, kept in one table that serves both drawing
 * and the list of names. CanvasToPtxImage comes last: it rounds the colours to bytes and reduces
 * them to 256.
 */
#include "sample_world/picture_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace vorn_tools {

namespace {

// Sixteen samples in all, so coverage moves in steps of 1/16.
constexpr int Samples = 4;  // per axis, per pixel

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Scales the colour only; alpha stays, so a darker rim is as opaque as what it surrounds.
Rgba Darker(Rgba c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

// Unit space of a symbol: (-1, -1) top left to (1, 1) bottom right of the box.
struct Unit {
  Box box;
  // In a box from 0 to 64, -1 lands on 0, 0 on 32 and 1 on 64. Y grows downward, so negative v is
  // the upper half.
  float X(float u) const { return box.x0 + (u + 1) * 0.5f * (box.x1 - box.x0); }
  float Y(float v) const { return box.y0 + (v + 1) * 0.5f * (box.y1 - box.y0); }
  // Lengths follow the shorter side while X and Y stretch with the box, so circles stay round in a
  // box that is not square. A size of 0.5 in a 64 x 64 box is 16 pixels.
  float Size(float s) const { return s * 0.5f * std::min(box.x1 - box.x0, box.y1 - box.y0); }
  std::vector<std::pair<float, float>> Points(std::initializer_list<std::pair<float, float>> unitPoints) const {
    std::vector<std::pair<float, float>> out;
    for (const auto& p : unitPoints) out.emplace_back(X(p.first), Y(p.second));
    return out;
  }
};

// Shapes of one symbol, drawn one after another in its ink.
struct SymbolPen {
  // Held by reference, so a pen must not outlive its canvas; DrawIcon makes one just for the call.
  Canvas& canvas;
  Unit unit;
  Rgba ink;
  // The unit box is also the fill's bounds, so points beyond -1 or 1 are cut off at the box,
  // rounded out to whole pixels.
  void Poly(std::initializer_list<std::pair<float, float>> points) const {
    FillShape(canvas, unit.box, Polygon(unit.Points(points)), ink);
  }
  void Line(float u0, float v0, float u1, float v1, float width) const {
    // Never thinner than a pixel and a half: a small icon's lines stay solid.
    const float half = std::max(0.75f, unit.Size(width) / 2);
    FillShape(canvas, unit.box, Capsule(unit.X(u0), unit.Y(v0), unit.X(u1), unit.Y(v1), half), ink);
  }
  void Dot(float u, float v, float radius) const {
    FillShape(canvas, unit.box, Disc(unit.X(u), unit.Y(v), unit.Size(radius)), ink);
  }
  void Hoop(float u, float v, float radius, float width) const {
    // Ring takes the full thickness where Capsule takes half, hence 1.5 here for the same least
    // width as Line.
    FillShape(canvas, unit.box, Ring(unit.X(u), unit.Y(v), unit.Size(radius), std::max(1.5f, unit.Size(width))), ink);
  }
};

using SymbolDraw = void (*)(const SymbolPen&);

// Built once, at the first call. A new symbol needs only an entry here: DrawIcon finds it by name
// and IconSymbols lists it in this order. Names must differ, since the search stops at the first
// match. The drawings are plain function pointers, so they can capture nothing and get all they
// need from the pen.
const std::vector<std::pair<std::string, SymbolDraw>>& SymbolTable() {
  static const std::vector<std::pair<std::string, SymbolDraw>> table = {
      {"sword",
       [](const SymbolPen& p) {
         // The blade runs from the upper right down to the left; the first line crosses it as the
         // guard and the second carries on along its axis as the grip. The other straight blades
         // follow the same plan with other lengths and widths.
         p.Poly({{0.55f, -0.75f}, {0.7f, -0.7f}, {0.65f, -0.55f}, {-0.25f, 0.35f}, {-0.35f, 0.25f}});
         p.Line(-0.45f, 0.15f, -0.15f, 0.45f, 0.14f);
         p.Line(-0.3f, 0.3f, -0.6f, 0.6f, 0.14f);
       }},
      {"greatsword",
       [](const SymbolPen& p) {
         p.Poly({{0.6f, -0.8f}, {0.75f, -0.75f}, {0.7f, -0.6f}, {-0.2f, 0.4f}, {-0.4f, 0.2f}});
         p.Line(-0.55f, 0.1f, -0.1f, 0.55f, 0.16f);
         p.Line(-0.3f, 0.3f, -0.7f, 0.7f, 0.16f);
       }},
      {"dagger",
       [](const SymbolPen& p) {
         p.Poly({{0.35f, -0.5f}, {0.45f, -0.45f}, {0.4f, -0.35f}, {-0.15f, 0.25f}, {-0.25f, 0.15f}});
         p.Line(-0.35f, 0.05f, -0.05f, 0.35f, 0.12f);
         p.Line(-0.2f, 0.2f, -0.45f, 0.45f, 0.14f);
       }},
      {"sabre",
       [](const SymbolPen& p) {
         p.Poly({{0.7f, -0.75f}, {0.45f, -0.1f}, {-0.2f, 0.4f}, {-0.3f, 0.3f}, {0.25f, -0.2f}});
         p.Line(-0.45f, 0.15f, -0.15f, 0.45f, 0.14f);
         p.Line(-0.3f, 0.3f, -0.6f, 0.6f, 0.14f);
       }},
      {"rapier",
       [](const SymbolPen& p) {
         p.Line(-0.25f, 0.25f, 0.75f, -0.75f, 0.08f);
         p.Hoop(-0.3f, 0.3f, 0.22f, 0.08f);
         p.Line(-0.3f, 0.3f, -0.65f, 0.65f, 0.14f);
       }},
      {"katana",
       [](const SymbolPen& p) {
         p.Poly({{0.75f, -0.8f}, {0.3f, -0.15f}, {-0.15f, 0.3f}, {-0.25f, 0.2f}, {0.2f, -0.25f}});
         p.Dot(-0.25f, 0.25f, 0.14f);
         p.Line(-0.3f, 0.3f, -0.65f, 0.65f, 0.12f);
       }},
      {"club",
       [](const SymbolPen& p) {
         p.Line(-0.55f, 0.6f, 0.0f, 0.0f, 0.16f);
         // Starts where the thin handle ends and is more than twice as wide, which makes the head.
         p.Line(0.0f, 0.0f, 0.45f, -0.45f, 0.36f);
       }},
      {"axe",
       [](const SymbolPen& p) {
         p.Line(-0.55f, 0.65f, 0.35f, -0.55f, 0.14f);
         p.Poly({{0.05f, -0.55f}, {0.55f, -0.75f}, {0.75f, -0.15f}, {0.3f, -0.1f}});
       }},
      {"spear",
       [](const SymbolPen& p) {
         p.Line(-0.65f, 0.65f, 0.35f, -0.35f, 0.1f);
         p.Poly({{0.25f, -0.45f}, {0.75f, -0.75f}, {0.45f, -0.25f}});
       }},
      {"staff",
       [](const SymbolPen& p) {
         p.Line(-0.55f, 0.7f, 0.3f, -0.3f, 0.12f);
         p.Hoop(0.42f, -0.45f, 0.3f, 0.12f);
         p.Dot(0.42f, -0.45f, 0.1f);
       }},
      {"bow",
       [](const SymbolPen& p) {
         p.Hoop(-0.3f, 0.0f, 0.75f, 0.14f);
         p.Poly({{-1.2f, -1.0f}, {-0.05f, -1.0f}, {-0.05f, 1.0f}, {-1.2f, 1.0f}});
         p.Line(0.35f, -0.72f, 0.35f, 0.72f, 0.05f);
       }},
      {"hammer",
       [](const SymbolPen& p) {
         p.Line(-0.5f, 0.7f, 0.15f, -0.2f, 0.14f);
         p.Poly({{-0.15f, -0.55f}, {0.2f, -0.8f}, {0.7f, -0.15f}, {0.35f, 0.1f}});
       }},
      {"fist",
       [](const SymbolPen& p) {
         p.Poly({{-0.5f, -0.35f}, {0.5f, -0.35f}, {0.55f, 0.35f}, {0.2f, 0.6f}, {-0.45f, 0.55f}});
         // Four knuckles centred just above the top edge of the palm, so that edge shows as bumps.
         for (float u : {-0.35f, -0.1f, 0.15f, 0.4f}) p.Dot(u, -0.4f, 0.16f);
       }},
      {"potion",
       [](const SymbolPen& p) {
         p.Dot(0.0f, 0.25f, 0.45f);
         p.Poly({{-0.15f, -0.5f}, {0.15f, -0.5f}, {0.15f, -0.05f}, {-0.15f, -0.05f}});
         p.Poly({{-0.25f, -0.7f}, {0.25f, -0.7f}, {0.25f, -0.55f}, {-0.25f, -0.55f}});
       }},
      {"key",
       [](const SymbolPen& p) {
         p.Hoop(-0.4f, -0.35f, 0.3f, 0.14f);
         p.Line(-0.2f, -0.15f, 0.55f, 0.6f, 0.14f);
         // The two bits start on the shaft, where u and v differ by 0.05, and stand at right
         // angles to it.
         p.Line(0.3f, 0.35f, 0.5f, 0.15f, 0.12f);
         p.Line(0.45f, 0.5f, 0.62f, 0.33f, 0.12f);
       }},
      {"scroll",
       [](const SymbolPen& p) {
         p.Poly({{-0.45f, -0.55f}, {0.45f, -0.55f}, {0.45f, 0.55f}, {-0.45f, 0.55f}});
         p.Line(-0.6f, -0.6f, 0.6f, -0.6f, 0.2f);
         p.Line(-0.6f, 0.6f, 0.6f, 0.6f, 0.2f);
       }},
      {"gem",
       [](const SymbolPen& p) {
         p.Poly({{-0.55f, -0.2f}, {-0.25f, -0.55f}, {0.25f, -0.55f}, {0.55f, -0.2f}, {0.0f, 0.65f}});
       }},
      {"star",
       [](const SymbolPen& p) {
         std::vector<std::pair<float, float>> points;
         for (int i = 0; i < 10; ++i) {
           // Starts at the top (-90 degrees) and turns 36 degrees a step; even steps are the tips
           // at 0.75, odd ones the notches at 0.32. The points are computed, so they go to Polygon
           // directly instead of through Poly, which takes a literal list.
           const float angle = static_cast<float>(M_PI) * (i / 5.0f - 0.5f);
           const float r = i % 2 == 0 ? 0.75f : 0.32f;
           points.emplace_back(p.unit.X(r * std::cos(angle)), p.unit.Y(r * std::sin(angle)));
         }
         FillShape(p.canvas, p.unit.box, Polygon(points), p.ink);
       }},
      {"ring",
       [](const SymbolPen& p) {
         p.Hoop(0.0f, 0.15f, 0.5f, 0.16f);
         p.Poly({{0.0f, -0.75f}, {0.22f, -0.5f}, {0.0f, -0.3f}, {-0.22f, -0.5f}});
       }},
      {"armour",
       [](const SymbolPen& p) {
         p.Poly({{-0.3f, -0.65f}, {-0.1f, -0.5f}, {0.1f, -0.5f}, {0.3f, -0.65f}, {0.7f, -0.35f}, {0.5f, -0.05f},
                 {0.35f, -0.15f}, {0.35f, 0.65f}, {-0.35f, 0.65f}, {-0.35f, -0.15f}, {-0.5f, -0.05f},
                 {-0.7f, -0.35f}});
       }},
      {"helm",
       [](const SymbolPen& p) {
         // The upper half of the disc is the dome; the block below covers the disc's lower curve,
         // so the sides end straight.
         p.Dot(0.0f, 0.0f, 0.6f);
         p.Poly({{-0.7f, 0.05f}, {0.7f, 0.05f}, {0.7f, 0.65f}, {-0.7f, 0.65f}});
       }},
      {"glove",
       [](const SymbolPen& p) {
         p.Poly({{-0.35f, -0.2f}, {0.35f, -0.2f}, {0.35f, 0.7f}, {-0.35f, 0.7f}});
         // Four upright fingers that run into the palm, followed by a slanted thumb.
         for (float u : {-0.27f, -0.09f, 0.09f, 0.27f}) p.Line(u, -0.65f, u, -0.1f, 0.15f);
         p.Line(-0.35f, 0.15f, -0.65f, -0.2f, 0.16f);
       }},
      {"shoe",
       [](const SymbolPen& p) {
         p.Poly({{-0.45f, -0.65f}, {0.05f, -0.65f}, {0.05f, 0.1f}, {0.7f, 0.3f}, {0.7f, 0.6f}, {-0.45f, 0.6f}});
       }},
      {"shield",
       [](const SymbolPen& p) {
         p.Poly({{-0.55f, -0.6f}, {0.55f, -0.6f}, {0.5f, 0.1f}, {0.0f, 0.7f}, {-0.5f, 0.1f}});
       }},
  };
  return table;
}

}  // namespace

// Reads 0xRRGGBB and ignores the top byte; 0x203050 with alpha 192 becomes about (0.125, 0.188,
// 0.314, 0.753).
Rgba MakeRgba(uint32_t rgb, uint8_t alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha / 255.0f};
}

// The sizes on the right are the parameters, not the members of the same name, so the pixel count
// does not depend on the order the members are declared in. The cast widens before multiplying, to
// keep large sizes from wrapping in 32 bits.
Canvas::Canvas(uint32_t width, uint32_t height, Rgba clear)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, clear) {}

// Lays the colour on top of what is there, with colours stored unmultiplied by alpha. White at
// half coverage over a clear pixel gives pure white at alpha 0.5; over opaque black it gives mid
// grey at alpha 1.
void Canvas::Over(uint32_t x, uint32_t y, Rgba colour, float coverage) {
  Rgba& d = At(x, y);
  const float a = colour.a * coverage;
  const float out = a + d.a * (1 - a);
  // Nothing visible below or above: returning here leaves the pixel alone and avoids dividing by
  // zero.
  if (out <= 0) return;
  d.r = (colour.r * a + d.r * d.a * (1 - a)) / out;
  d.g = (colour.g * a + d.g * d.a * (1 - a)) / out;
  d.b = (colour.b * a + d.b * d.a * (1 - a)) / out;
  d.a = out;
}

// Moves the pixel toward the colour, alpha included, so it can make a pixel more transparent,
// which Over cannot. At full coverage a colour of alpha 0.75 leaves 0.75 even on an opaque pixel.
void Canvas::Replace(uint32_t x, uint32_t y, Rgba colour, float coverage) {
  Rgba& d = At(x, y);
  // Colours weighted by their alpha, so a transparent border does not tint.
  const float a = d.a + (colour.a - d.a) * coverage;
  if (a > 0) {
    // On a clear pixel wd is 0, so a quarter covered edge takes the new colour unmixed at a
    // quarter of its alpha.
    const float wd = d.a * (1 - coverage), wc = colour.a * coverage;
    const float w = wd + wc;
    if (w > 0) {
      d.r = (d.r * wd + colour.r * wc) / w;
      d.g = (d.g * wd + colour.g * wc) / w;
      d.b = (d.b * wd + colour.b * wc) / w;
    }
  }
  d.a = a;
}

// The bounds only choose which pixels are tested; the shape itself decides what is painted. They
// are rounded outward to whole pixels, and a pixel on the border is sampled in full. The work
// grows with the area of the bounds, at 16 calls of the shape per pixel.
void FillShape(Canvas& canvas, const Box& bounds, const Inside& inside, Rgba colour, Paint paint) {
  // Clamping comes before the cast because turning a negative float into an unsigned number is
  // undefined, and frames with open sides do reach below zero.
  const auto clampX = [&](float v) { return static_cast<uint32_t>(std::min<float>(std::max(0.0f, v), canvas.Width())); };
  const auto clampY = [&](float v) { return static_cast<uint32_t>(std::min<float>(std::max(0.0f, v), canvas.Height())); };
  const uint32_t x0 = clampX(std::floor(bounds.x0)), x1 = clampX(std::ceil(bounds.x1));
  const uint32_t y0 = clampY(std::floor(bounds.y0)), y1 = clampY(std::ceil(bounds.y1));
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
          // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel, so an edge on a whole pixel falls
          // between samples and stays sharp.
          if (inside(x + (sx + 0.5f) / Samples, y + (sy + 0.5f) / Samples)) ++hits;
        }
      }
      if (hits == 0) continue;
      const float coverage = static_cast<float>(hits) / (Samples * Samples);
      if (paint == Paint::Over) {
        canvas.Over(x, y, colour, coverage);
      } else {
        canvas.Replace(x, y, colour, coverage);
      }
    }
  }
}

Inside RoundedRect(Box box, float radius) {
  return [box, radius](float x, float y) {
    if (x < box.x0 || x > box.x1 || y < box.y0 || y > box.y1) return false;
    // The nearest point of the rectangle inset by the radius; the test then asks whether it is
    // within the radius. With a box from 0 to 20 and a radius of 4, (1, 1) is measured from (4,
    // 4): 18 is above 16, so it is outside. Along a straight side only one axis differs, so (1,
    // 10) is inside.
    const float cx = std::min(std::max(x, box.x0 + radius), box.x1 - radius);
    const float cy = std::min(std::max(y, box.y0 + radius), box.y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
}

Inside Disc(float cx, float cy, float radius) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Inside Ring(float cx, float cy, float outer, float thickness) {
  // The thickness grows inward from the outer edge; one as large as the radius or larger leaves no
  // hole and gives a full disc.
  const float inner = std::max(0.0f, outer - thickness);
  return [=](float x, float y) {
    const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d <= outer * outer && d >= inner * inner;
  };
}

Inside Diamond(float cx, float cy, float rx, float ry) {
  // The two distances, each as a share of its half-axis, may add up to 1. With half-axes 10 and 5,
  // an offset of (5, 2) gives 0.5 + 0.4 and is inside.
  return [=](float x, float y) { return std::fabs(x - cx) / rx + std::fabs(y - cy) / ry <= 1; };
}

// Counts the edges crossed by a ray going right from the point; an odd number means inside. The
// winding of the points does not matter, the last point joins the first, and an empty list
// contains nothing.
Inside Polygon(std::vector<std::pair<float, float>> points) {
  return [points = std::move(points)](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto& a = points[i];
      const auto& b = points[j];
      // One end strictly below the sample's row and the other not: a corner shared by two edges is
      // counted once, and level edges are skipped, so the division never meets a zero height.
      if ((a.second > y) != (b.second > y) &&
          x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first) {
        in = !in;
      }
    }
    return in;
  };
}

Inside Capsule(float x0, float y0, float x1, float y1, float halfWidth) {
  return [=](float x, float y) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = dx * dx + dy * dy;
    // The nearest point along the segment as a share of its length, held to its ends, which gives
    // round caps. A segment of no length uses its start and becomes a disc.
    const float t = length > 0 ? Clamp01(((x - x0) * dx + (y - y0) * dy) / length) : 0;
    const float px = x0 + t * dx - x, py = y0 + t * dy - y;
    return px * px + py * py <= halfWidth * halfWidth;
  };
}

// Paints the whole rounded box in the edge colour, then puts the inside over it. Both use Replace,
// so a translucent inside shows its own alpha instead of the rim colour beneath. A box no wider or
// higher than twice the border stays all rim.
void DrawFrame(Canvas& canvas, Box box, float border, float radius, Rgba edge, Rgba inner) {
  FillShape(canvas, box, RoundedRect(box, radius), edge, Paint::Replace);
  const Box in{box.x0 + border, box.y0 + border, box.x1 - border, box.y1 - border};
  if (in.x1 > in.x0 && in.y1 > in.y0) {
    // Taking the border off the radius keeps both curves about one centre, so the rim is as wide
    // in the corners as on the sides: a radius of 4 with a border of 2 leaves 2.
    FillShape(canvas, in, RoundedRect(in, std::max(0.0f, radius - border)), inner, Paint::Replace);
  }
}

namespace {

// The points of a shape drawn facing right, turned to `facing` within the box.
std::vector<std::pair<float, float>> Turned(const Unit& unit, Facing facing,
                                            std::initializer_list<std::pair<float, float>> rightward) {
  std::vector<std::pair<float, float>> out;
  for (auto [u, v] : rightward) {
    float fu = u, fv = v;
    switch (facing) {
      case Facing::Right: break;
      // Left is a mirror image, not a half turn, so a hand keeps its index finger on top.
      case Facing::Left: fu = -u; break;
      // The tip (0.9, 0) goes to (0, 0.9) facing down and to (0, -0.9) facing up.
      case Facing::Down: fu = v; fv = u; break;
      case Facing::Up: fu = v; fv = -u; break;
    }
    out.emplace_back(unit.X(fu), unit.Y(fv));
  }
  return out;
}

void OutlinedPolygon(Canvas& canvas, Box box, const std::vector<std::pair<float, float>>& points, Rgba colour,
                     Rgba outline) {
  // The outline is the polygon drawn a pixel out in every direction beneath it.
  for (const auto& [ox, oy] : std::array<std::pair<float, float>, 8>{
           {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}}}) {
    std::vector<std::pair<float, float>> moved;
    for (const auto& p : points) moved.emplace_back(p.first + ox, p.second + oy);
    // The diagonal moves are 0.7 each way, about one pixel in length like the straight ones, so
    // the outline is equally wide all round. The copies fill the middle as well; the shape drawn
    // last covers that.
    FillShape(canvas, box, Polygon(moved), outline);
  }
  FillShape(canvas, box, Polygon(points), colour);
}

}  // namespace

void DrawArrow(Canvas& canvas, Box box, Facing facing, Rgba colour, Rgba outline) {
  // Inset by the pixel the outline needs. In a box from 0 to 16 the tip lands at 14.3 and its
  // outline at 15.3, still inside.
  const Unit unit{{box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1}};
  OutlinedPolygon(canvas, box,
                  Turned(unit, facing,
                         {{0.9f, 0.0f}, {0.0f, -0.85f}, {0.0f, -0.35f}, {-0.8f, -0.35f}, {-0.8f, 0.35f},
                          {0.0f, 0.35f}, {0.0f, 0.85f}}),
                  colour, outline);
}

void DrawHand(Canvas& canvas, Box box, Facing facing, Rgba colour, Rgba outline) {
  const Unit unit{{box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1}};
  // Index finger along the top, three folded fingers and the cuff behind.
  OutlinedPolygon(canvas, box,
                  Turned(unit, facing,
                         {{0.95f, -0.45f}, {0.95f, -0.1f}, {0.2f, -0.1f}, {0.3f, 0.15f}, {0.3f, 0.4f}, {0.2f, 0.65f},
                          {-0.4f, 0.7f}, {-0.55f, 0.5f}, {-0.55f, -0.25f}, {-0.2f, -0.55f}, {0.1f, -0.5f}}),
                  colour, outline);
  // Drawn after the hand, so the cuff and its outline cover the hand's back edge at -0.55.
  OutlinedPolygon(canvas, box,
                  Turned(unit, facing, {{-0.55f, -0.3f}, {-0.55f, 0.55f}, {-0.95f, 0.55f}, {-0.95f, -0.3f}}),
                  Darker(colour, 0.8f), outline);
}

void DrawChecker(Canvas& canvas, Box box, uint32_t cell, Rgba first, Rgba second) {
  cell = std::max<uint32_t>(1, cell);
  // The corners are cast straight to unsigned, without the clamp FillShape applies, so they must
  // not be negative; ParseBox refuses such boxes.
  for (uint32_t y = static_cast<uint32_t>(box.y0); y < static_cast<uint32_t>(box.y1) && y < canvas.Height(); ++y) {
    for (uint32_t x = static_cast<uint32_t>(box.x0); x < static_cast<uint32_t>(box.x1) && x < canvas.Width(); ++x) {
      // Cells are counted from the picture's corner, not the box's, so the pattern runs on
      // unbroken from one box to another. With cells of 8, pixel (8, 0) takes the second colour
      // and (8, 8) the first.
      const bool odd = ((x / cell) + (y / cell)) % 2 != 0;
      canvas.Replace(x, y, odd ? second : first, 1);
    }
  }
}

void DrawGrid(Canvas& canvas, Box box, uint32_t cell, Rgba line, Rgba background) {
  cell = std::max<uint32_t>(1, cell);
  for (uint32_t y = static_cast<uint32_t>(box.y0); y < static_cast<uint32_t>(box.y1) && y < canvas.Height(); ++y) {
    for (uint32_t x = static_cast<uint32_t>(box.x0); x < static_cast<uint32_t>(box.x1) && x < canvas.Width(); ++x) {
      // Lines are one pixel wide at multiples of the cell, counted from the picture's corner as in
      // DrawChecker; a cell of 1 makes every pixel line.
      const bool onLine = x % cell == 0 || y % cell == 0;
      canvas.Replace(x, y, onLine ? line : background, 1);
    }
  }
}

void DrawSpark(Canvas& canvas, Box box, Rgba colour, int rays, bool adding) {
  const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
  const float rx = (box.x1 - box.x0) / 2, ry = (box.y1 - box.y0) / 2;
  for (uint32_t y = static_cast<uint32_t>(box.y0); y < static_cast<uint32_t>(box.y1) && y < canvas.Height(); ++y) {
    for (uint32_t x = static_cast<uint32_t>(box.x0); x < static_cast<uint32_t>(box.x1) && x < canvas.Width(); ++x) {
      // Measured at the pixel's centre and scaled to the box, so d is 1 at the middle of each side
      // and the glow is an ellipse in a box that is not square.
      const float u = (x + 0.5f - cx) / rx, v = (y + 0.5f - cy) / ry;
      const float d = std::sqrt(u * u + v * v);
      // A small bright core in a wide glow; the rays thin out to the edge.
      float level = std::pow(Clamp01(1 - d), 3.0f) * 0.7f + std::pow(Clamp01(1 - d * 3), 2.0f) * 0.3f;
      const auto ray = [&](float along, float across) {
        // Fades evenly along the ray and steeply across it: 0.05 off the axis leaves about an
        // eighth. Rays join the glow by the larger value, not the sum, so crossings do not swell.
        return Clamp01(1 - std::fabs(along)) * std::exp(-std::fabs(across) * 40.0f);
      };
      if (rays >= 4) level = std::max({level, ray(u, v), ray(v, u)});
      if (rays >= 8) {
        // The same point on axes turned by 45 degrees. The factor 1.4 ends these rays at about
        // 0.71, and 0.6 keeps them dimmer than the upright ones.
        const float a = (u + v) * 0.7071f, b = (u - v) * 0.7071f;
        level = std::max({level, 0.6f * ray(a * 1.4f, b), 0.6f * ray(b * 1.4f, a)});
      }
      if (adding) {
        // Added light has no alpha to soften it: a hot core a fifth of the
        // box across, in a halo and rays kept faint (below a fifth).
        const float core = Clamp01((0.2f - d) * 10.0f);
        const auto faint = [&](float along, float across) {
          return 0.18f * Clamp01(1 - std::fabs(along)) * std::exp(-std::fabs(across) * 12.0f);
        };
        float halo = 0.18f * std::pow(Clamp01(1 - d), 2.0f);
        if (rays >= 4) halo = std::max({halo, faint(u, v), faint(v, u)});
        // Replaces the level worked out above altogether; the softer glow is only for alpha
        // blending.
        level = std::max(core, halo);
      }
      Rgba c = colour;
      c.a = colour.a * Clamp01(level);
      // The colour is dimmed as well as the alpha, so the fading survives where alpha is not used.
      if (adding) c.r *= Clamp01(level), c.g *= Clamp01(level), c.b *= Clamp01(level);
      // Full coverage writes every pixel of the box, the dark ones too, so a spark wipes what an
      // earlier box left there.
      canvas.Replace(x, y, c, 1);
    }
  }
}

// Looks the symbol up before painting anything, so an unknown name returns false with the canvas
// unchanged.
bool DrawIcon(Canvas& canvas, Box box, const std::string& symbol, Rgba disc, Rgba ink) {
  const auto& table = SymbolTable();
  const auto found = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == symbol; });
  if (found == table.end()) return false;
  const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
  const float r = std::min(box.x1 - box.x0, box.y1 - box.y0) / 2 - 0.5f;
  FillShape(canvas, box, Disc(cx, cy, r), Darker(disc, 0.55f));
  // The darker disc stays visible as a rim an eighth of the radius wide, at least one pixel: in a
  // 32-pixel box the radii are 15.5 and 13.56.
  FillShape(canvas, box, Disc(cx, cy, r - std::max(1.0f, r / 8)), disc);
  // Symbols get a square of 0.78 of the radius each way. A point at (0.75, -0.75) is then about
  // 0.83 of the radius from the centre, inside the rim, while the square's own corners reach past
  // the disc; new symbols should keep clear of them.
  const float s = r * 0.78f;
  found->second(SymbolPen{canvas, Unit{{cx - s, cy - s, cx + s, cy + s}}, ink});
  return true;
}

const std::vector<std::string>& IconSymbols() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& e : SymbolTable()) out.push_back(e.first);
    return out;
  }();
  return names;
}

// Rounds each pixel to bytes, counts the visible colours, gives the palette to the most used 256
// and maps the rest to their nearest entry. A negative type means choose by content.
PtxImage CanvasToPtxImage(const Canvas& canvas, const std::string& name, int type) {
  PtxImage image;
  image.name = name;
  image.width = canvas.Width();
  image.height = canvas.Height();
  const size_t count = static_cast<size_t>(image.width) * image.height;
  std::vector<uint32_t> colours(count);
  image.alpha.resize(count);
  std::map<uint32_t, size_t> uses;
  bool translucent = false;
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      const Rgba& p = canvas.At(x, y);
      const size_t i = static_cast<size_t>(y) * image.width + x;
      const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255)); };
      image.alpha[i] = static_cast<uint8_t>(byte(p.a));
      translucent |= image.alpha[i] != 255;
      colours[i] = (byte(p.r) << 16) | (byte(p.g) << 8) | byte(p.b);
      // A colour nobody sees takes no palette entry.
      if (image.alpha[i] != 0) ++uses[colours[i]];
    }
  }
  std::vector<std::pair<size_t, uint32_t>> ranked;
  for (const auto& [colour, n] : uses) ranked.emplace_back(n, colour);
  // The map hands colours over in ascending order and the sort is stable, so equally used colours
  // keep that order and the same canvas gives the same palette each time.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // Of 300 colours, the 44 least used lose their entry and are matched below.
  if (ranked.size() > 256) ranked.resize(256);
  std::map<uint32_t, uint8_t> index;
  for (size_t i = 0; i < ranked.size(); ++i) {
    image.palette[i] = ranked[i].second;
    index[ranked[i].second] = static_cast<uint8_t>(i);
  }
  const auto nearest = [&](uint32_t colour) {
    uint8_t best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < ranked.size(); ++i) {
      long d = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const long c = static_cast<long>((colour >> shift) & 0xFF) - static_cast<long>((ranked[i].second >> shift) & 0xFF);
        d += c * c;
      }
      // Squared distance over the three channels, with -1 for nothing found yet. The strict
      // comparison leaves a tie with the earlier, more used entry.
      if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = static_cast<uint8_t>(i);
    }
    return best;
  };
  image.indices.resize(count);
  for (size_t i = 0; i < count; ++i) {
    if (image.alpha[i] == 0) continue;  // index 0
    auto found = index.find(colours[i]);
    // The match is stored with the palette's own colours, so the full search runs once per colour,
    // not once per pixel.
    if (found == index.end()) found = index.emplace(colours[i], nearest(colours[i])).first;
    image.indices[i] = found->second;
  }
  image.type = type >= 0 ? static_cast<uint32_t>(type) : (translucent ? 1u : 0u);
  // Dropped only now, because the counting and the index loop above both read it.
  if (!PtxTypeHasAlpha(image.type)) image.alpha.clear();
  return image;
}

}  // namespace vorn_tools
