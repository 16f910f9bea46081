#include "sprite_cover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dx/dx8_3d/vornTexture8.h"

namespace presentation_test {

namespace {

// Alpha of a texel of the locked level in the formats the game's textures use.
int TexelAlpha(const D3DLOCKED_RECT& locked, D3DFORMAT format, UINT x, UINT y) {
  const auto* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
  switch (format) {
    case D3DFMT_A8R8G8B8: return row[x * 4 + 3];
    case D3DFMT_A4R4G4B4: return (reinterpret_cast<const uint16_t*>(row)[x] >> 12) * 17;
    case D3DFMT_A1R5G5B5: return (reinterpret_cast<const uint16_t*>(row)[x] & 0x8000) ? 255 : 0;
    default: return 255;
  }
}

struct Point {
  float x, y;
};

// The screen point at (s, t) of the quad, 0 to 1 across and down.
Point OnQuad(const vorn_test::SpriteDraw& sprite, float s, float t) {
  const auto& c = sprite.corners;
  const float topX = c[0].x + (c[1].x - c[0].x) * s, topY = c[0].y + (c[1].y - c[0].y) * s;
  const float bottomX = c[2].x + (c[3].x - c[2].x) * s, bottomY = c[2].y + (c[3].y - c[2].y) * s;
  return {topX + (bottomX - topX) * t, topY + (bottomY - topY) * t};
}

}  // namespace

std::optional<Box> VisibleBox(const vorn_test::SpriteDraw& sprite, int threshold) {
  const auto& c = sprite.corners;
  const vornSDK::DX8::CTexture8 texture = vornSDK::DX8::CTexture8::Find(sprite.texture);
  D3DSURFACE_DESC desc{};
  // The quad's texture coordinates run across (u) from the top left to the top
  // right corner and down (v) from the top left to the bottom left one.
  const float u0 = c[0].u, u1 = c[1].u, v0 = c[0].v, v1 = c[2].v;
  float sMin = 0, sMax = 1, tMin = 0, tMax = 1;
  if (texture.GetTexture() != nullptr && texture.GetLevelDesc(desc, 0) && u1 != u0 && v1 != v0) {
    D3DLOCKED_RECT locked{};
    if (texture.GetTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      sMin = tMin = 2;
      sMax = tMax = -1;
      const auto texels = [](float a, float b, UINT size) {
        const float lo = std::min(a, b) * size, hi = std::max(a, b) * size;
        return std::pair<UINT, UINT>(static_cast<UINT>(std::max(0.0f, std::floor(lo))),
                                     static_cast<UINT>(std::min<float>(size, std::ceil(hi))));
      };
      const auto [x0, x1] = texels(u0, u1, desc.Width);
      const auto [y0, y1] = texels(v0, v1, desc.Height);
      for (UINT y = y0; y < y1; ++y) {
        for (UINT x = x0; x < x1; ++x) {
          if (TexelAlpha(locked, desc.Format, x, y) <= threshold) continue;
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
      if (sMax < sMin) return std::nullopt;
      sMin = std::max(0.0f, sMin), sMax = std::min(1.0f, sMax);
      tMin = std::max(0.0f, tMin), tMax = std::min(1.0f, tMax);
    }
  }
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

bool IsGlyph(const vorn_test::SpriteDraw& sprite) { return sprite.texture.rfind("vOrNtXtChId", 0) == 0; }

bool IsPointerOrIcon(const vorn_test::SpriteDraw& sprite) {
  const std::string& t = sprite.texture;
  return t == "image00.ptx/point00" || t == "image00.ptx/point01" || t.rfind("image00.ptx/cursor00_", 0) == 0 ||
         t.rfind("icon.ptx/", 0) == 0 || t.rfind("image00.ptx/hole_icon00_", 0) == 0;
}

std::vector<std::string> CoveredGlyphs(const std::vector<vorn_test::SpriteDraw>& sprites) {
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
      if (!shown->Overlaps(g)) continue;
      char line[200];
      std::snprintf(line, sizeof line, "%s shown over (%.0f,%.0f)-(%.0f,%.0f) covers the glyph at (%.0f,%.0f)-(%.0f,%.0f)",
                    s.texture.c_str(), shown->x0, shown->y0, shown->x1, shown->y1, g.x0, g.y0, g.x1, g.y1);
      covered.push_back(line);
      break;
    }
  }
  return covered;
}

}  // namespace presentation_test
