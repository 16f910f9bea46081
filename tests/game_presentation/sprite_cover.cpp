/*
 * Works out where a captured sprite shows on the screen and tests those areas against text and
 * screen edges. A sprite's texture is looked up by name and locked read-only, and its texels are
 * judged by alpha or, for adding sprites, by light. The visible texels are then carried back
 * through the texture coordinates onto the quad's corners to give a screen box. The two
 * list-building checks share that box and return one readable line per finding, so an empty list
 * means nothing was found. Nothing is kept between calls.
 */
#include "sprite_cover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornTexture8.h"

namespace presentation_test {

namespace {

// Alpha of a texel of the locked level in the formats the game's textures use.
int TexelAlpha(const D3DLOCKED_RECT& locked, D3DFORMAT format, UINT x, UINT y) {
  // Rows are stepped by Pitch, in bytes, because a locked row may be longer than its texels.
  const auto* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
  switch (format) {
    case D3DFMT_A8R8G8B8: return row[x * 4 + 3];
    // Times 17 spreads four bits over the full range: 0 stays 0, 8 gives 136 and 15 gives 255.
    case D3DFMT_A4R4G4B4: return (reinterpret_cast<const uint16_t*>(row)[x] >> 12) * 17;
    case D3DFMT_A1R5G5B5: return (reinterpret_cast<const uint16_t*>(row)[x] & 0x8000) ? 255 : 0;
    default: return 255;
  }
}

// The brightest of a texel's red, green and blue (0-255).
int TexelLight(const D3DLOCKED_RECT& locked, D3DFORMAT format, UINT x, UINT y) {
  const auto* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
  // Only the 16-bit formats call this; the 32-bit ones index bytes, four to a texel.
  const auto word = [&] { return static_cast<unsigned>(reinterpret_cast<const uint16_t*>(row)[x]); };
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return std::max({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
    case D3DFMT_A4R4G4B4: return static_cast<int>(std::max({(word() >> 8) & 15, (word() >> 4) & 15, word() & 15}) * 17);
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5:
      // Five bits are scaled to 0-255 with the fraction dropped: 31 gives 255, 16 gives 131. The
      // top bit is left out, being alpha or unused.
      return static_cast<int>(std::max({(word() >> 10) & 31, (word() >> 5) & 31, word() & 31}) * 255 / 31);
    case D3DFMT_R5G6B5:
      return static_cast<int>(std::max({((word() >> 11) & 31) * 255 / 31, ((word() >> 5) & 63) * 255 / 63,
                                        (word() & 31) * 255 / 31}));
    default: return 255;
  }
}

// How much a texel shows: its alpha for a blended sprite; for an adding one
// the light it adds (its colour times the sprite's), where the alpha test
// lets it through.
int TexelShown(const vorn_test::SpriteDraw& sprite, const D3DLOCKED_RECT& locked, D3DFORMAT format, UINT x, UINT y) {
  if (sprite.mode != vornSDK::DX8::SpriteModeAdd) return TexelAlpha(locked, format, x, y);
  if (TexelAlpha(locked, format, x, y) == 0) return 0;
  // The sprite's colour is reduced to its brightest channel, so this is an estimate: a texel of
  // light 200 under a level of 128 gives 200 * 128 / 255 = 100. A black sprite colour gives 0
  // whatever the texel holds.
  const int level = std::max({(sprite.color >> 16) & 0xFF, (sprite.color >> 8) & 0xFF, sprite.color & 0xFF});
  return TexelLight(locked, format, x, y) * level / 255;
}

struct Point {
  float x, y;
};

// The screen point at (s, t) of the quad, 0 to 1 across and down.
Point OnQuad(const vorn_test::SpriteDraw& sprite, float s, float t) {
  // Corners come as top left, top right, bottom left, bottom right. The point is found along the
  // top and bottom edges first and then between them, which also holds for turned or slanted
  // quads.
  const auto& c = sprite.corners;
  const float topX = c[0].x + (c[1].x - c[0].x) * s, topY = c[0].y + (c[1].y - c[0].y) * s;
  const float bottomX = c[2].x + (c[3].x - c[2].x) * s, bottomY = c[2].y + (c[3].y - c[2].y) * s;
  return {topX + (bottomX - topX) * t, topY + (bottomY - topY) * t};
}

std::string Describe(const Box& b) {
  char line[80];
  std::snprintf(line, sizeof line, "(%.0f,%.0f)-(%.0f,%.0f)", b.x0, b.y0, b.x1, b.y1);
  return line;
}

std::string Describe(const vorn_test::SpriteDraw& sprite, const Box& shown) {
  return sprite.texture + " shown over " + Describe(shown);
}

}  // namespace

std::optional<Box> VisibleBox(const vorn_test::SpriteDraw& sprite, int threshold) {
  const auto& c = sprite.corners;
  const vornSDK::DX8::CTexture8 texture = vornSDK::DX8::CTexture8::Find(sprite.texture);
  D3DSURFACE_DESC desc{};
  // The quad's texture coordinates run across (u) from the top left to the top
  // right corner and down (v) from the top left to the bottom left one.
  const float u0 = c[0].u, u1 = c[1].u, v0 = c[0].v, v1 = c[2].v;
  // The whole quad is the answer when the texture is not found, cannot be locked or has no extent
  // in u or v.
  float sMin = 0, sMax = 1, tMin = 0, tMax = 1;
  if (texture.GetTexture() != nullptr && texture.GetLevelDesc(desc, 0) && u1 != u0 && v1 != v0) {
    D3DLOCKED_RECT locked{};
    if (texture.GetTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      // Both ranges start inside out, beyond 0 to 1, so the first visible texel sets both ends and
      // an untouched range can be told apart afterwards.
      sMin = tMin = 2;
      sMax = tMax = -1;
      const auto texels = [](float a, float b, UINT size) {
        // A mirrored sprite has its coordinates the other way round, hence the min and max. Texels
        // touched only in part are included: 0.1 to 0.3 of 64 texels is 6.4 to 19.2, so 6 up to
        // but not including 20.
        const float lo = std::min(a, b) * size, hi = std::max(a, b) * size;
        return std::pair<UINT, UINT>(static_cast<UINT>(std::max(0.0f, std::floor(lo))),
                                     static_cast<UINT>(std::min<float>(size, std::ceil(hi))));
      };
      const auto [x0, x1] = texels(u0, u1, desc.Width);
      const auto [y0, y1] = texels(v0, v1, desc.Height);
      for (UINT y = y0; y < y1; ++y) {
        for (UINT x = x0; x < x1; ++x) {
          if (TexelShown(sprite, locked, desc.Format, x, y) <= threshold) continue;
          // Both edges of the texel count, not its corner alone; otherwise the box would end one
          // texel short on one side.
          for (const float dx : {0.0f, 1.0f}) {
            const float s = ((x + dx) / desc.Width - u0) / (u1 - u0);
            sMin = std::min(sMin, s), sMax = std::max(sMax, s);
          }
          for (const float dy : {0.0f, 1.0f}) {
            const float t = ((y + dy) / desc.Height - v0) / (v1 - v0);
            tMin = std::min(tMin, t), tMax = std::max(tMax, t);
          }
        }
      }
      texture.GetTexture()->UnlockRect(0);
      // Still inside out means no texel passed the threshold. The test stands after the unlock so
      // that this return leaves no texture locked.
      if (sMax < sMin) return std::nullopt;
      // Partly touched texels can reach past the quad: with u from 0.1 to 0.3, texel 6 of 64
      // begins at 0.094, which is s = -0.03 and is brought back to 0.
      sMin = std::max(0.0f, sMin), sMax = std::min(1.0f, sMax);
      tMin = std::max(0.0f, tMin), tMax = std::min(1.0f, tMax);
    }
  }
  // All four corners of the visible part are mapped, since on a turned quad any of them may be the
  // outermost.
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const float s : {sMin, sMax}) {
    for (const float t : {tMin, tMax}) {
      const Point p = OnQuad(sprite, s, t);
      box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y);
      box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
    }
  }
  return box;
}

std::optional<int> LightAt(const vorn_test::SpriteDraw& sprite, float x, float y) {
  // The right and bottom edges belong to the outside, so sprites side by side do not both claim a
  // point. Empty sizes leave here, before the divisions by width and height.
  if (sprite.width <= 0 || sprite.height <= 0 || x < sprite.x || y < sprite.y || x >= sprite.x + sprite.width ||
      y >= sprite.y + sprite.height) {
    return std::nullopt;
  }
  const vornSDK::DX8::CTexture8 texture = vornSDK::DX8::CTexture8::Find(sprite.texture);
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  // The lock is tried last, so none of these failures leaves anything to unlock.
  if (texture.GetTexture() == nullptr || !texture.GetLevelDesc(desc, 0) ||
      texture.GetTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) {
    return std::nullopt;
  }
  const float u = sprite.u0 + (sprite.u1 - sprite.u0) * (x - sprite.x) / sprite.width;
  const float v = sprite.v0 + (sprite.v1 - sprite.v0) * (y - sprite.y) / sprite.height;
  // Held to the last texel, because u = 1 on a texture 64 wide would otherwise give index 64, one
  // past the end.
  const auto tx = static_cast<UINT>(std::min<float>(desc.Width - 1, std::max(0.0f, u * desc.Width)));
  const auto ty = static_cast<UINT>(std::min<float>(desc.Height - 1, std::max(0.0f, v * desc.Height)));
  const int light = TexelAlpha(locked, desc.Format, tx, ty) > 0 ? TexelLight(locked, desc.Format, tx, ty) : 0;
  texture.GetTexture()->UnlockRect(0);
  return light;
}

// rfind with position 0 can match only at the start, so this is a prefix test.
bool IsGlyph(const vorn_test::SpriteDraw& sprite) { return sprite.texture.rfind("vOrNtXtChId", 0) == 0; }

bool IsPointerOrIcon(const vorn_test::SpriteDraw& sprite) {
  const std::string& t = sprite.texture;
  return t == "image00.ptx/point00" || t == "image00.ptx/point01" || t.rfind("image00.ptx/cursor00_", 0) == 0 ||
         t.rfind("icon.ptx/", 0) == 0 || t.rfind("image00.ptx/hole_icon00_", 0) == 0;
}

std::vector<std::string> CoveredGlyphs(const std::vector<vorn_test::SpriteDraw>& sprites,
                                       const std::string& reachesCorner) {
  // Glyphs are gathered before any pointer is tested, so the order in which the sprites were drawn
  // does not matter.
  std::vector<Box> glyphs;
  for (const auto& s : sprites) {
    // A glyph faded out to nothing is not read.
    if (IsGlyph(s) && s.alpha > 0) glyphs.push_back({s.x, s.y, s.x + s.width, s.y + s.height});
  }
  std::vector<std::string> covered;
  for (const auto& s : sprites) {
    if (!IsPointerOrIcon(s) || s.alpha == 0) continue;
    const std::optional<Box> shown = VisibleBox(s);
    if (!shown) continue;
    for (const Box& g : glyphs) {
      const float mx = (g.x0 + g.x1) / 2, my = (g.y0 + g.y1) / 2;
      // A box without size still works with Overlaps: its strict comparisons then ask whether the
      // point lies inside the shown box.
      const Box middle{mx, my, mx, my};
      if (!shown->Overlaps(s.texture == reachesCorner ? middle : g)) continue;
      covered.push_back(Describe(s, *shown) + " covers the glyph at " + Describe(g));
      // One line per pointer is enough, so only the first glyph it covers is named.
      break;
    }
  }
  return covered;
}

std::vector<std::string> CutOrOversized(const std::vector<vorn_test::SpriteDraw>& sprites, float width, float height,
                                        const std::string& glint, float glintSize) {
  std::vector<std::string> faults;
  for (const auto& s : sprites) {
    if (!IsPointerOrIcon(s) || s.alpha == 0) continue;
    const std::optional<Box> shown = VisibleBox(s);
    if (!shown) continue;
    // Half a pixel beyond the edge reaches no pixel's centre.
    if (shown->x0 < -0.5f || shown->y0 < -0.5f || shown->x1 > width + 0.5f || shown->y1 > height + 0.5f) {
      faults.push_back(Describe(s, *shown) + " is cut by the screen's edge");
    }
    // Measured on the visible box, not the quad, so clear margins do not count. A sprite that is
    // also cut by the edge gets both lines.
    if (s.texture == glint && (shown->x1 - shown->x0 > glintSize || shown->y1 - shown->y0 > glintSize)) {
      faults.push_back(Describe(s, *shown) + " is more than a glint");
    }
  }
  return faults;
}

}  // namespace presentation_test
