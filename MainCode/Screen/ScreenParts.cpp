/*
 * Helpers shared by the screens: a sprite with fixed settings, a fade computed from height alone
 * and a skip test on the shared button tracker.
 */
#include "Screen/ScreenParts.h"

#include "Input/TButtonTracker.h"

using vornSDK::DX8::CSprite;

CSprite ScreenSprite(const std::string& texture) {
  return CSprite(texture, vornSDK::DX8::SpriteModeAlpha, vornSDK::DX8::SpriteDefaultKey, 1, 1, 0);
}

// Both ramps are 100 pixels long: y 330 gives 0.3 while fading in, y 130 gives 0.3 while fading
// out.
float RisingLineAlpha(float y) {
  if (y < 200.0f) return (y - 100.0f) * 0.01f;
  if (y < 260.0f) return 1.0f;
  if (y < 360.0f) return (360.0f - y) * 0.01f;
  return 0.0f;
}

bool IsSkipPressed() {
  const TButtonTracker& tracker = *SharedButtonTracker;
  // The press bits of the four plain buttons' groups.
  return (tracker.buttons & 0x2222) != 0 || (tracker.extraBits & TrackerExtraPressed) != 0;
}
