// Where a frame's sprites show on the screen: the part of a sprite's quad in
// which its picture is visible (read from the texture's own texels), and
// which cursor or icon sprites lie over a text glyph's rectangle.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/game/headless_game.h"

namespace presentation_test {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The screen box around the sprite's texels with alpha above `threshold`
// (0-255), or for a sprite that adds its light, the texels whose light is
// above it; none when nothing of it shows. A texture without alpha shows
// wholly.
std::optional<Box> VisibleBox(const vorn_test::SpriteDraw& sprite, int threshold = 48);

// The light (the brightest of red, green and blue, 0-255; 0 where the
// texel is clear) of the texel an upright sprite shows at the screen point;
// none outside the sprite.
std::optional<int> LightAt(const vorn_test::SpriteDraw& sprite, float x, float y);

// A glyph of the game's text caches (the texture named for the cache).
bool IsGlyph(const vorn_test::SpriteDraw& sprite);
// A pointer or an icon: the menu cursor's sparkle, the arrows and markers,
// the item icons and the socket kind icons.
bool IsPointerOrIcon(const vorn_test::SpriteDraw& sprite);

// Each pointer or icon that lies over a glyph, as "texture at (x, y) over the
// glyph at (x, y)"; empty when every one stands beside the texts. Sprites
// named `reachesCorner` (a pointer that the screen sends onto a text's
// corner) count only when they reach a glyph's middle.
std::vector<std::string> CoveredGlyphs(const std::vector<vorn_test::SpriteDraw>& sprites,
                                       const std::string& reachesCorner = "");

// Each pointer or icon that shows partly beyond the screen's `width` x
// `height` pixels, or, when named `glint`, shows more than `glintSize`
// pixels across.
std::vector<std::string> CutOrOversized(const std::vector<vorn_test::SpriteDraw>& sprites, float width, float height,
                                        const std::string& glint, float glintSize);

}  // namespace presentation_test
