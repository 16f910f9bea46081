/*
 * Fills an indexed picture from one manifest entry, by one of two routes. Slabs, bricks and boards
 * write only palette indices, picked by integer cell arithmetic and a fixed hash. The lights write
 * an index and an alpha for each pixel from a formula of its position. Both routes first lay a
 * 256-step ramp between two colours into the palette, so an index means "how far from the first
 * colour to the second". The indices are written in place and never resized here, so they must
 * already hold width times height entries.
 */
#include "sample_world/pattern_textures.h"

#include <algorithm>
#include <cmath>

#include "sample_world/manifest_values.h"

namespace vorn_tools {
namespace {

// A fixed scatter, so that every build draws the same pattern.
uint32_t Scatter(uint32_t a, uint32_t b) {
  // Unsigned arithmetic wraps, so the result depends on the two inputs alone; the shifts carry
  // high bits down to where the callers' % reads them.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  return h ^ (h >> 13);
}

// Mixes each 8-bit channel by itself and rounds with the added half: 0x30 to 0xa0 at t 0.5 gives
// 104.5, stored as 104.
uint32_t Blend(uint32_t from, uint32_t to, float t) {
  auto channel = [&](int shift) {
    const float a = static_cast<float>((from >> shift) & 0xFF), b = static_cast<float>((to >> shift) & 0xFF);
    return static_cast<uint32_t>(std::clamp(a + (b - a) * t, 0.0f, 255.0f) + 0.5f) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// Palette 0 to 255 runs from the first colour to the second.
void Ramp(PtxImage& image, uint32_t from, uint32_t to) {
  for (int i = 0; i < 256; ++i) image.palette[i] = Blend(from, to, static_cast<float>(i) / 255.0f);
}

uint8_t Level(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Slabs, bricks or boards: each cell a shade of its own, its edges mortar.
void FillCells(const ManifestEntry& entry, PtxImage& image, const std::string& fill) {
  const auto cells = static_cast<uint32_t>(ManifestNumber(entry, "cells", 4, 1, 64));
  const uint32_t w = image.width, h = image.height;
  // The outer max keeps both cell sizes at one pixel or more, since they are divisors below. A 64
  // x 64 brick picture with 4 cells gets bricks 16 wide and 64 / 8 = 8 high.
  const uint32_t cellW = std::max<uint32_t>(1, fill == "planks" ? w / cells : w / cells);
  const uint32_t cellH = std::max<uint32_t>(1, fill == "bricks" ? h / (cells * 2) : fill == "planks" ? h : h / cells);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t row = y / cellH;
      // The shift wraps at the picture's width, so a brick cut by the right edge goes on at the
      // left.
      const uint32_t shifted = fill == "bricks" && row % 2 == 1 ? (x + cellW / 2) % w : x;
      const uint32_t column = shifted / cellW;
      const bool edge = shifted % cellW == 0 || (fill != "planks" && y % cellH == 0);
      // One shade per cell, -35 to 34. Boards are as high as the picture, so row stays 0 and a
      // board keeps one shade.
      const int cellShade = static_cast<int>(Scatter(column, row) % 70) - 35;
      const int grain = fill == "planks" ? static_cast<int>(Scatter(column, y / 3) % 30) - 15
                                         : static_cast<int>(Scatter(x, y) % 24) - 12;
      // Mortar stays near the ramp's start (13 to 27) and cells well up it (140 to 238), so the
      // two never meet.
      image.indices[static_cast<size_t>(y) * w + x] = edge ? Level(20 + grain / 2) : Level(190 + cellShade + grain);
    }
  }
}

// Alpha from the distance to the centre, 0 at the middle and 1 at the rim.
template <class Shape>
void FillLight(PtxImage& image, uint32_t colour, Shape alphaAt) {
  image.type = 1;
  Ramp(image, colour, 0xFFFFFF);
  image.alpha.assign(image.indices.size(), 0);
  const float cx = (static_cast<float>(image.width) - 1) / 2, cy = (static_cast<float>(image.height) - 1) / 2;
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      // Scaled per axis: r is 1 at the middle of each side and about 1.41 in the corners. The max
      // keeps a one-pixel side from dividing by zero.
      const float dx = (static_cast<float>(x) - cx) / std::max(cx, 1.0f), dy = (static_cast<float>(y) - cy) / std::max(cy, 1.0f);
      const float r = std::sqrt(dx * dx + dy * dy);
      const auto [alpha, white] = alphaAt(r, static_cast<float>(x) / std::max<uint32_t>(1, image.width - 1),
                                          static_cast<float>(y) / std::max<uint32_t>(1, image.height - 1));
      const size_t i = static_cast<size_t>(y) * image.width + x;
      image.alpha[i] = Level(static_cast<int>(alpha * 255));
      image.indices[i] = Level(static_cast<int>(white * 255));
    }
  }
}

}  // namespace

bool IsPatternFill(const std::string& fill) {
  return fill == "tiles" || fill == "bricks" || fill == "planks" || fill == "streak" || fill == "beam" ||
         fill == "blob" || fill == "haze";
}

void FillPatternImage(const ManifestEntry& entry, PtxImage& image) {
  const std::string fill = entry.Required("fill");
  if (fill == "tiles" || fill == "bricks" || fill == "planks") {
    entry.AllowOnly({"fill", "size", "from", "to", "cells"});
    image.type = 0;
    Ramp(image, ParseManifestColour(entry, "from", entry.Option("from", "#303030")),
         ParseManifestColour(entry, "to", entry.Option("to", "#a0a0a0")));
    FillCells(entry, image, fill);
    return;
  }
  entry.AllowOnly({"fill", "size", "colour"});
  const uint32_t colour = ParseManifestColour(entry, "colour", entry.Option("colour", "#ffffff"));
  if (fill == "blob") {
    FillLight(image, colour, [](float r, float, float) {
      // Fully opaque up to r of about 0.23, 0.65 at r 0.5, clear from r 1 outward.
      const float fall = std::clamp(1.3f - 1.3f * r, 0.0f, 1.0f);
      return std::pair<float, float>{fall, 0.0f};
    });
  } else if (fill == "haze") {
    // Laid over a whole scene: the middle, where the people stand, stays
    // clear; the mist thickens from 60% of the way out, never quite opaque.
    FillLight(image, colour, [](float r, float, float) {
      const float t = std::clamp((r - 0.6f) / 0.75f, 0.0f, 1.0f);
      return std::pair<float, float>{0.92f * t * t * (3.0f - 2.0f * t), 0.0f};
    });
  } else if (fill == "beam") {
    FillLight(image, colour, [](float, float, float v) { return std::pair<float, float>{v * v, v * v * v}; });
  } else {
    // Takes whatever the branches above did not, so a new fill needs its own branch or it is drawn
    // as a streak. Whiteness falls faster than alpha: a quarter of the way in from the edge, alpha
    // is half and white a sixteenth.
    FillLight(image, colour, [](float, float u, float v) {
      const float across = std::max(0.0f, 1.0f - std::fabs(v - 0.5f) * 2.0f);
      const float along = 1.0f - std::pow(std::fabs(2.0f * u - 1.0f), 3.0f);
      return std::pair<float, float>{along * std::sqrt(across), across * across * along};
    });
  }
}

}  // namespace vorn_tools
