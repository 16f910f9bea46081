/*
 * Draws a number with its label plate and streak from a digit set the popup does not own.
 * IsFinished advances the age, and Draw derives the split of the halves from it, so IsFinished
 * belongs in each frame exactly once. A following popup refreshes its point from the frame while
 * drawing, after the visibility test.
 */
#include "Interface/TCharacterPopup.h"

using vornSDK::DX8::CFrame;
using vornSDK::DX8::CSprite;
using vornSDK::VTL::smart_ptr;

TCharacterPopup::TCharacterPopup(uint32_t shown, TDigitSet* digitSet, const D3DXVECTOR3& at)
    : value(shown), digits(digitSet), position(at) {}

// The offset is not in the starting point; the first draw that passes the view test adds it.
TCharacterPopup::TCharacterPopup(uint32_t shown, TDigitSet* digitSet, const smart_ptr<CFrame>& followed,
                                 const D3DXVECTOR3& by)
    : value(shown), digits(digitSet), position(WorldPositionOf(followed)), frame(followed), following(true),
      offset(by) {}

D3DXVECTOR3 TCharacterPopup::WorldPositionOf(const smart_ptr<CFrame>& followed) {
  D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
  followed->GetPositionRelativeTo(nullptr, at);
  return at;
}

// True only on the call that reaches 30; a later call returns false again, so the popup must be
// dropped at that moment.
bool TCharacterPopup::IsFinished() { return ++age == Lifetime; }

void TCharacterPopup::Draw(const vornSDK::DX8::CCamera& camera) {
  if (!camera.GetFrustum().Contains(position)) return;
  if (following) {
    if (frame->GetParent() != nullptr) {
      position = WorldPositionOf(frame) + offset;
    } else {
      // Its character left the scene: it stays where it was last seen.
      following = false;
      frame.reset();
    }
  }
  const D3DXVECTOR2 screen = camera.WorldToScreen(position, true);
  const float sx = screen.x, sy = screen.y;
  // Seven pixels more per frame: 0 at age 20, 35 at age 25.
  const float split = age >= SplitAge ? static_cast<float>((age - SplitAge) * 7) : 0.0f;
  // Written back to the member, so GetValue gives the capped number afterwards.
  if (value > MaxValue) value = MaxValue;

  TDigitSet& set = *digits;
  auto drawDigit = [&](uint32_t digit, float x) {
    CSprite& sprite = set[digit];
    sprite.DrawRect(x - split, sy, 16.0f, 16.0f, 0.0f, 0.0f, 16.0f, 16.0f, nullptr, false, false, true);
    sprite.DrawRect(x + split, sy + 16.0f, 16.0f, 16.0f, 0.0f, 16.0f, 16.0f, 16.0f, nullptr, false, false, true);
  };
  // The number ends at sx, where the plate begins. For 305 the digits stand at sx - 48, sx - 32
  // and sx - 16.
  if (value > 999) drawDigit(value % 10000 / 1000, sx - 64.0f);
  if (value > 99) drawDigit(value % 1000 / 100, sx - 48.0f);
  if (value > 9) drawDigit(value % 100 / 10, sx - 32.0f);
  drawDigit(value % 10, sx - 16.0f);

  CSprite& plate = set[PlateSprite];
  plate.DrawRect(sx - split, sy + 8.0f, 32.0f, 8.0f, 0.0f, 0.0f, 64.0f, 8.0f, nullptr, false, false, true);
  plate.DrawRect(sx + split, sy + 16.0f, 32.0f, 8.0f, 0.0f, 8.0f, 64.0f, 8.0f, nullptr, false, false, true);

  CSprite& streak = set[StreakSprite];
  streak.modeValue = vornSDK::DX8::SpriteModeAdd;
  // Ages 20-24 give a negative half-width: the band is drawn mirrored over
  // the same span, 640 pixels wide first and narrowing.
  const float halfWidth =
      age >= SplitAge && age < StreakShrinkAge ? static_cast<float>((age - StreakShrinkAge) * 64) : split;
  // Before age 20 the width is 0. From age 25 the half-width equals the split, so the band widens
  // again with the parting halves.
  streak.DrawRect(sx - halfWidth, sy + 8.0f, 2.0f * halfWidth, 16.0f, 0.0f, 0.0f, 256.0f, 16.0f, nullptr, false, false,
                  true);
}
