/*
 * Draws one textured marker whose looping angle, stepped by Update, either shifts it along a sine
 * or turns it. Draw only reads the angle, so the motion runs at the rate of the Update calls.
 */
#include "Interface/TArrowMarker.h"

#include <algorithm>
#include <cmath>

#include "Interface/TInterfaceDrawing.h"

using vornSDK::DX8::CSprite;

TArrowMarker::TArrowMarker(const std::string& textureName, bool isVertical, bool headStart, bool isSpinning)
    : angle(TwoPi, 0.0f, isSpinning ? SpinFrames : SwingFrames),
      sprite(MakeInterfaceSprite(textureName)),
      vertical(isVertical),
      spinning(isSpinning) {
  if (headStart) {
    // Ten of the 20 swing frames are half a loop, which flips the sign of the sine.
    for (int i = 0; i < HeadStartSteps; ++i) angle.Step();
  }
}

void TArrowMarker::SetPosition(int32_t newX, int32_t newY) {
  x = static_cast<float>(newX);
  y = static_cast<float>(newY);
}

void TArrowMarker::Draw() {
  if (opacity <= 0.0f) return;
  const uint32_t level = LevelOf(std::min(opacity, 1.0f));
  const float width = static_cast<float>(sprite.texture.GetWidth());
  const float height = static_cast<float>(sprite.texture.GetHeight());
  if (spinning) {
    // Additive blending makes brightness do the work of opacity: the level goes into the colour
    // bytes, and a darker point adds less.
    CSprite::SetColor(sprite, GreyInAllBytes(level));
    sprite.modeValue = vornSDK::DX8::SpriteModeAdd;
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, angle.Value());
    sprite.DrawRotated(x + 16.0f, y + 16.0f, 32.0f, 32.0f, 0.0f, 0.0f, width, height, &turn, true);
    return;
  }
  CSprite::SetColor(sprite, WhiteWithAlpha(level));
  sprite.modeValue = vornSDK::DX8::SpriteModeAlpha;
  if (vertical) {
    sprite.Draw(x, y + 2.0f * std::sin(-angle.Value()), width, height, nullptr, true);
  } else {
    sprite.Draw(x + 2.0f * std::sin(angle.Value()), y, width, height, nullptr, true);
  }
}
