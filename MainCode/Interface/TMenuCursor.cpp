/*
 * Glides a point between menu rows and draws two additive sparkles around it. The move calls only
 * re-aim the two position tweens; Update advances them and the spin, and Draw reads the results.
 * Draw also takes numbers from the shared generator, so how often it runs shifts the sequence for
 * other users of that generator.
 */
#include "Interface/TMenuCursor.h"

#include <cmath>

#include "Common/vornRandom.h"
#include "Interface/TInterfaceDrawing.h"

using vornSDK::DX8::CSprite;

TMenuCursor::TMenuCursor()
    : spin(TwoPi, 0.0f, SpinFrames),
      sprite(MakeInterfaceSprite("image00.ptx/point00", vornSDK::DX8::SpriteModeAdd, 10)) {
  xMove.Set(0.0f, 0.0f, GlideFrames, 0);
  yMove.Set(0.0f, 0.0f, GlideFrames, 0);
}

// Starting from the current position lets a running glide be redirected without a jump.
void TMenuCursor::MoveTo(int32_t x, int32_t y) {
  xMove.start = xMove.current;
  xMove.end = static_cast<float>(x);
  xMove.frame = 0;
  yMove.start = yMove.current;
  yMove.end = static_cast<float>(y);
  yMove.frame = 0;
}

// The arguments are paired by axis, both x values before both y values, not point by point.
void TMenuCursor::MoveFromTo(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  xMove.start = xMove.current = static_cast<float>(x0);
  xMove.end = static_cast<float>(x1);
  xMove.frame = 0;
  yMove.start = yMove.current = static_cast<float>(y0);
  yMove.end = static_cast<float>(y1);
  yMove.frame = 0;
}

// Re-seating the start after every step makes the glide ease in and out and
// land on the target exactly at its last frame.
void TMenuCursor::Glide(TTween& move) {
  move.Step();
  move.start = move.current;
  if (move.frame != 0) move.current = move.ValueAtFrame();
}

void TMenuCursor::Update() {
  spin.Step();
  Glide(xMove);
  Glide(yMove);
}

void TMenuCursor::Draw() {
  vornSDK::Common::CRandom& random = vornSDK::Common::GetRandom();
  const float theta = spin.Value();
  // The centre lies 4 units from (x + 6, y + 8); theta 0 gives (x + 6, y + 12).
  const float centreX = xMove.current + 6.0f + 4.0f * std::sin(theta);
  const float centreY = yMove.current + 8.0f + 4.0f * std::cos(theta);
  const float width = static_cast<float>(sprite.texture.GetWidth());
  const float height = static_cast<float>(sprite.texture.GetHeight());
  for (int sparkle = 0; sparkle < 2; ++sparkle) {
    // 25 to 100 percent of 255, about 63 to 255; the multiplication below copies that byte into
    // all four channels, alpha included.
    const uint32_t grey = static_cast<uint32_t>(static_cast<float>(random.Next() % 76 + 25) * 0.01f * 255.0f);
    CSprite::SetColor(sprite, grey * 0x01010101u);
    const float degrees = static_cast<float>(random.Next() % 3600) * 0.1f - 180.0f;
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, degrees * DegreesToRadians);
    if (sparkle == 0) {
      // Scale along the sparkle's own axes, then turn.
      const float s = static_cast<float>(random.Next() % 26 + 75) * 0.01f;
      // D3DX uses row vectors, so scaling the rows acts before the turn. The two factors sum to
      // 1.25: 0.75 pairs with 0.5.
      for (int c = 0; c < 4; ++c) {
        turn.m[0][c] *= s;
        turn.m[1][c] *= 1.25f - s;
      }
    } else {
      // Turn, then scale along the screen's axes.
      const float s = static_cast<float>(random.Next() % 26 + 25) * 0.01f;
      // Scaling the columns acts after the turn; here the factors sum to 0.75.
      for (int r = 0; r < 4; ++r) {
        turn.m[r][0] *= s;
        turn.m[r][1] *= 0.75f - s;
      }
    }
    sprite.DrawRotated(centreX, centreY, 64.0f, 64.0f, 0.0f, 0.0f, width, height, &turn, true);
  }
}
