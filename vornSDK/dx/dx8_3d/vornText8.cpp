/*
 * Draws a stored string as glyph quads. SetText parses the text into codes only when it changes;
 * each draw finds the cache again by handle and passes itself as the template whose corners and
 * mode every glyph quad takes. The glyph format picks the blend mode.
 */
#include "dx/dx8_3d/vornText8.h"

#include "Common/vornException.h"

namespace vornSDK::DX8 {

namespace {

CTextCache8& CacheOf(uint32_t handle) {
  CTextCache8* cache = FindTextCache(handle);
  if (cache == nullptr) throw Common::CNullPointerException("null", __FILE__, __LINE__);
  return *cache;
}

}  // namespace

CText8::CText8(uint32_t handleIn, const std::string& textIn, int32_t batchKey)
    : CSprite(SpriteModeAlpha, batchKey), handle(handleIn) {
  texture = CacheOf(handle).GetTexture();
  if (!textIn.empty()) SetText(textIn);
}

void CText8::SetText(const std::string& newText) {
  if (newText == text) return;
  text = newText;
  ParseText(text, codes);
}

void CText8::Draw(int32_t x, int32_t y, uint32_t level, int32_t lineSpacing, const RECT* clip, bool virtualScreen) {
  level %= 256;
  if (IsAlphaGlyphFormat()) {
    SetAlpha(*this, level);
  } else {
    // The level goes into all three colour bytes: 128 becomes 0x808080.
    SetRGB(*this, level * 0x010101u);
  }
  Draw(x, y, lineSpacing, clip, virtualScreen);
}

void CText8::Draw(int32_t x, int32_t y, int32_t lineSpacing, const RECT* clip, bool virtualScreen) {
  CTextCache8& cache = CacheOf(handle);
  if (ISpriteFlushObserver* observer = GetSpriteFlushObserver()) observer->OnTextDrawn(*this, x, y);
  if (IsAlphaGlyphFormat()) {
    modeValue = SpriteModeAlpha;
    cache.DrawText(x, y, lineSpacing, clip, codes, *this, virtualScreen);
    return;
  }
  // Alpha is ignored here, and one corner with colour is enough to take the additive path.
  bool black = true;
  for (const SpriteVertex& corner : corners) black = black && (corner.diffuse & 0xFFFFFF) == 0;
  if (black) {
    // Grey glyphs hold the coverage as brightness: darken by it in white.
    SetRGB(*this, 0xFFFFFF);
    modeValue = SpriteModeDarken;
    // Restores black on leaving the scope, also when DrawText throws; otherwise the next draw
    // would find white corners and add instead of darken.
    struct BlackAgain {
      CText8* text;
      ~BlackAgain() { SetRGB(*text, 0); }
    } blackAgain{this};
    cache.DrawText(x, y, lineSpacing, clip, codes, *this, virtualScreen);
    return;
  }
  modeValue = SpriteModeAdd;
  cache.DrawText(x, y, lineSpacing, clip, codes, *this, virtualScreen);
}

}  // namespace vornSDK::DX8
