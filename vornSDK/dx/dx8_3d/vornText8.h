// The text sprite: a Shift_JIS string drawn through a glyph text cache, one
// quad per visible glyph queued into the sprite queue with the sprite's
// colours. All text sprites of one cache share its texture and batch together.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dx/dx8_3d/vornGlyphLayout.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornTextCache8.h"

namespace vornSDK::DX8 {

class CText8 : public CSprite {
 public:
  // Takes the glyph texture of the cache; an unknown handle raises
  // CNullPointerException.
  explicit CText8(uint32_t handle, const std::string& text = std::string(), int32_t batchKey = SpriteDefaultKey);
  CText8(const CText8&) = default;
  CText8& operator=(const CText8&) = default;
  ~CText8() override = default;

  // Nothing when the text is the current one byte for byte.
  void SetText(const std::string& text);
  const std::string& GetText() const { return text; }
  const std::vector<GlyphCode>& GetCodes() const { return codes; }
  uint32_t GetHandle() const { return handle; }

  // The level (taken modulo 256) becomes the alpha of the corners with an
  // alpha glyph format, else their red, green and blue; then as below.
  void Draw(int32_t x, int32_t y, uint32_t level, int32_t lineSpacing, const RECT* clip, bool virtualScreen);
  // Draws with the colours as they stand: alpha glyphs blended by alpha, grey
  // glyphs added, or (black text) darkening what lies below. (x, y) is the top
  // left of the first line; a negative spacing means the line height. A text
  // whose cache was released raises CNullPointerException.
  void Draw(int32_t x, int32_t y, int32_t lineSpacing = -1, const RECT* clip = nullptr, bool virtualScreen = true);

 private:
  uint32_t handle = 0;
  std::string text;
  std::vector<GlyphCode> codes;
};

}  // namespace vornSDK::DX8
