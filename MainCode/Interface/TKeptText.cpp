/*
 * Rebuilds the kept sprite on a font change, otherwise updates its string and resets its colour to
 * white.
 */
#include "Interface/TKeptText.h"

using vornSDK::DX8::CSprite;
using vornSDK::DX8::CText8;

CText8& TKeptText::Hold(uint32_t font, const std::string& text) {
  if (!sprite || sprite->GetHandle() != font) {
    sprite.emplace(font, text);
    return *sprite;
  }
  sprite->SetText(text);
  CSprite::SetColor(*sprite, 0xFFFFFFFFu);
  return *sprite;
}
