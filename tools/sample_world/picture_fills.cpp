/*
 * Turns one manifest entry into a finished indexed picture. MakeShapedTexture makes a canvas,
 * splits the box option into rectangles, has DrawShape paint the entry's shape into each of them
 * in turn, and converts the canvas at the end. DrawShape picks the branch by fill, names the
 * options that fill may carry, reads them with their defaults and hands plain numbers and colours
 * to the picture kit. Bad values end in a ManifestError that carries the entry's place and name,
 * so no picture comes out of a faulty entry.
 */
#include "sample_world/picture_fills.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sample_world/picture_kit.h"
#include "sample_world/manifest_values.h"

namespace vorn_tools {

namespace {

// Has to match the branches of DrawShape: a name listed only here ends in "has no shape", and one
// handled only there is not recognised by IsShapeFill.
const char* const Fills[] = {"frame", "disc", "ring", "diamond", "arrow", "hand", "checker", "grid", "spark", "icon"};

Rgba Colour(const ManifestEntry& entry, const std::string& key, const std::string& fallback, uint8_t alpha = 255) {
  return MakeRgba(ParseManifestColour(entry, key, entry.Option(key, fallback)), alpha);
}

// The cast to a byte relies on the bounds 0 and 255 handed over here.
uint8_t Alpha(const ManifestEntry& entry, double fallback) {
  return static_cast<uint8_t>(ManifestNumber(entry, "alpha", fallback, 0, 255));
}

// Reads four whole numbers and returns opposite corners, not a size: 4,4,8,8 becomes the box from
// (4, 4) to (12, 12). Width and height must be above zero and the box must end within the picture;
// one that just touches its edge is accepted.
Box ParseBox(const ManifestEntry& entry, const std::string& text, uint32_t width, uint32_t height) {
  long v[4] = {};
  const char* at = text.c_str();
  bool ok = true;
  for (int i = 0; i < 4 && ok; ++i) {
    char* end = nullptr;
    v[i] = std::strtol(at, &end, 10);
    // end equals at when no digits were read, which refuses an empty number as in 4,,8,8. The
    // first three numbers need a comma right after them and the fourth the end of the text, so
    // trailing characters are refused too.
    ok = end != at && (i < 3 ? *end == ',' : *end == 0);
    at = end + 1;
  }
  if (!ok || v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > static_cast<long>(width) ||
      v[1] + v[3] > static_cast<long>(height)) {
    throw ManifestError(entry.place, entry.name + ": box=" + text + " is not x,y,w,h within the picture");
  }
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[0] + v[2]),
          static_cast<float>(v[1] + v[3])};
}

// box=x,y,w,h[;x,y,w,h...]: the shape is drawn in each box (the two halves of
// a panel in one picture).
std::vector<Box> ShapeBoxes(const ManifestEntry& entry, uint32_t width, uint32_t height) {
  if (!entry.Has("box")) return {{0, 0, static_cast<float>(width), static_cast<float>(height)}};
  const std::string list = entry.Required("box");
  std::vector<Box> boxes;
  size_t start = 0;
  // The <= lets an empty last piece through to ParseBox, which refuses it: a list ending in a
  // semicolon is an error, not a box silently dropped.
  while (start <= list.size()) {
    // find gives npos for the last piece; the min turns that into the end of the text, and start
    // then steps past it and ends the loop.
    const size_t cut = std::min(list.find(';', start), list.size());
    boxes.push_back(ParseBox(entry, list.substr(start, cut - start), width, height));
    start = cut + 1;
  }
  return boxes;
}

// The vertical flag says whether up and down are accepted, and words the error to match; arrows
// pass true, hands false.
Facing Direction(const ManifestEntry& entry, bool vertical) {
  const std::string d = entry.Option("direction", "right");
  if (d == "left") return Facing::Left;
  if (d == "right") return Facing::Right;
  if (vertical && d == "up") return Facing::Up;
  if (vertical && d == "down") return Facing::Down;
  throw ManifestError(entry.place, entry.name + ": direction=" + d + " is not " +
                                       (vertical ? "left, right, up or down" : "left or right"));
}

// open=<side>[,<side>...] (left, right, top, bottom): the frame runs on past
// those sides of its box, so neither its rim nor its corners show there (a
// tab joined to the screen's edge, or one half of a plate made of two
// pictures side by side).
Box OpenSides(const ManifestEntry& entry, Box box, float reach) {
  // The caller passes border + radius as the reach. With a border of 2 and a radius of 4, an open
  // left side moves 6 pixels out, which takes the rim and the whole corner curve with it.
  // FillShape clamps to the canvas, so what is pushed past the picture's edge is cut off.
  if (!entry.Has("open")) return box;
  const std::string sides = entry.Required("open");
  size_t start = 0;
  while (start <= sides.size()) {
    const size_t cut = std::min(sides.find(',', start), sides.size());
    const std::string side = sides.substr(start, cut - start);
    if (side == "left") {
      box.x0 -= reach;
    } else if (side == "right") {
      box.x1 += reach;
    } else if (side == "top") {
      box.y0 -= reach;
    } else if (side == "bottom") {
      box.y1 += reach;
    } else {
      throw ManifestError(entry.place, entry.name + ": open= lists sides of left, right, top and bottom, not " + side);
    }
    start = cut + 1;
  }
  return box;
}

// Declared ahead because MakeShapedTexture calls it and its body comes last.
void DrawShape(const ManifestEntry& entry, Canvas& canvas, const Box& box);

}  // namespace

bool IsShapeFill(const std::string& fill) {
  for (const char* f : Fills) {
    if (fill == f) return true;
  }
  return false;
}

// All boxes share one canvas and are painted in the order listed, so where two overlap the later
// one is painted on top. A type of -1 leaves the choice to CanvasToPtxImage, which decides by
// whether any pixel is see-through.
PtxImage MakeShapedTexture(const ManifestEntry& entry, const std::string& imageName, uint32_t width,
                           uint32_t height) {
  Canvas canvas(width, height);
  for (const Box& box : ShapeBoxes(entry, width, height)) DrawShape(entry, canvas, box);
  const int type = entry.Has("type") ? static_cast<int>(ManifestNumber(entry, "type", 1, 0, 3)) : -1;
  return CanvasToPtxImage(canvas, imageName, type);
}

namespace {

// Runs once per box and reads the options afresh each time. The type and size options are allowed
// in every branch although none uses them: type is read by MakeShapedTexture.
void DrawShape(const ManifestEntry& entry, Canvas& canvas, const Box& box) {
  const std::string fill = entry.Required("fill");
  const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
  const float rx = (box.x1 - box.x0) / 2, ry = (box.y1 - box.y0) / 2;
  if (fill == "frame") {
    entry.AllowOnly({"fill", "size", "type", "box", "colour", "alpha", "border", "width", "radius", "open"});
    const auto border = static_cast<float>(ManifestNumber(entry, "width", 2, 0, 64));
    const auto radius = static_cast<float>(ManifestNumber(entry, "radius", 4, 0, 256));
    DrawFrame(canvas, OpenSides(entry, box, border + radius), border, radius, Colour(entry, "border", "#c0c8e0"),
              Colour(entry, "colour", "#203050", Alpha(entry, 192)));
  } else if (fill == "disc" || fill == "diamond" || fill == "ring") {
    if (fill == "disc") {
      entry.AllowOnly({"fill", "size", "type", "box", "colour", "alpha"});
    } else {
      entry.AllowOnly({"fill", "size", "type", "box", "colour", "alpha", "thickness"});
    }
    const Rgba colour = Colour(entry, "colour", "#ffffff", Alpha(entry, 255));
    if (fill == "disc") {
      // The shorter half-side is the radius, so a 32 x 16 box holds a circle of radius 8 at its
      // middle rather than an ellipse.
      FillShape(canvas, box, Disc(cx, cy, std::min(rx, ry)), colour);
    } else if (fill == "diamond") {
      // Without a thickness the diamond is filled; with one it is an outline.
      const float thickness = static_cast<float>(ManifestNumber(entry, "thickness", 0, 0, 256));
      const Inside outer = Diamond(cx, cy, rx, ry);
      // A slanted edge moves in by the thickness when the corner moves in by √2 times as much. In
      // a 20 x 20 box with a thickness of 2, the inner corner lies 7.17 from the centre instead of
      // 10.
      const Inside inner = Diamond(cx, cy, rx - thickness * 1.414f, ry - thickness * 1.414f);
      FillShape(canvas, box,
                thickness <= 0 ? outer : Inside([=](float x, float y) { return outer(x, y) && !inner(x, y); }),
                colour);
    } else {
      const auto thickness = static_cast<float>(ManifestNumber(entry, "thickness", 3, 0.5, 256));
      FillShape(canvas, box, Ring(cx, cy, std::min(rx, ry), thickness), colour);
    }
  } else if (fill == "arrow" || fill == "hand") {
    entry.AllowOnly({"fill", "size", "type", "box", "colour", "outline", "direction"});
    const Rgba colour = Colour(entry, "colour", "#ffffff"), outline = Colour(entry, "outline", "#202020");
    if (fill == "arrow") {
      DrawArrow(canvas, box, Direction(entry, true), colour, outline);
    } else {
      DrawHand(canvas, box, Direction(entry, false), colour, outline);
    }
  } else if (fill == "checker" || fill == "grid") {
    const auto cell = static_cast<uint32_t>(ManifestNumber(entry, "cell", 8, 1, 1024));
    if (fill == "checker") {
      entry.AllowOnly({"fill", "size", "type", "box", "from", "to", "cell"});
      DrawChecker(canvas, box, cell, Colour(entry, "from", "#000000"), Colour(entry, "to", "#ffffff"));
    } else {
      entry.AllowOnly({"fill", "size", "type", "box", "colour", "background", "cell"});
      DrawGrid(canvas, box, cell, Colour(entry, "colour", "#ffffff"), Colour(entry, "background", "#000000"));
    }
  } else if (fill == "spark") {
    entry.AllowOnly({"fill", "size", "type", "box", "colour", "rays", "blend"});
    const auto rays = static_cast<int>(ManifestNumber(entry, "rays", 4, 0, 8));
    // DrawSpark tests for at least 4 and at least 8, so a 5 would quietly draw as 4; the check
    // refuses it instead.
    if (rays != 0 && rays != 4 && rays != 8) throw ManifestError(entry.place, entry.name + ": rays= is 0, 4 or 8");
    const std::string blend = entry.Option("blend", "alpha");
    if (blend != "alpha" && blend != "add") throw ManifestError(entry.place, entry.name + ": blend= is alpha or add");
    DrawSpark(canvas, box, Colour(entry, "colour", "#ffffff"), rays, blend == "add");
  } else if (fill == "icon") {
    entry.AllowOnly({"fill", "size", "type", "box", "colour", "ink", "symbol"});
    const std::string symbol = entry.Required("symbol");
    // DrawIcon reports an unknown symbol by returning false; the error then lists the names from
    // the symbol table itself, so it keeps up with new symbols.
    if (!DrawIcon(canvas, box, symbol, Colour(entry, "colour", "#806040"), Colour(entry, "ink", "#ffffff"))) {
      std::string known;
      for (const std::string& s : IconSymbols()) known += (known.empty() ? "" : ", ") + s;
      throw ManifestError(entry.place, entry.name + ": symbol=" + symbol + " is not one of " + known);
    }
  } else {
    throw ManifestError(entry.place, entry.name + ": fill=" + fill + " has no shape");
  }
}

}  // namespace

}  // namespace vorn_tools
