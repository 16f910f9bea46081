/*
 * Steps the panel's timers and charge sounds and draws the panel from a snapshot of the game. The
 * parameterless Update and Draw take a reading and hand it to their overloads, which work on the
 * given values. The flash and blink timers advance in Update alone and Draw merely reads them, so
 * the pace of both effects follows the updates. Every part is placed relative to y, so changing y
 * slides the whole panel.
 */
#include "Interface/TStatusPanel.h"

#include <cmath>
#include <numbers>

#include "Common/vornString.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceDrawing.h"
#include "Sound/TSoundManager.h"

using vornSDK::DX8::CSprite;
using vornSDK::DX8::CTexture8;
using vornSDK::DX8::SpriteModeAdd;
using vornSDK::DX8::SpriteModeAlpha;

namespace {

// The tracker's shared grade thresholds in frames held (10, 20, 30, 40, 50
// unless the class changed them): ring k fills from Threshold(k - 1) to
// Threshold(k).
uint16_t Threshold(int k) { return k < 0 ? 0 : static_cast<uint16_t>(ChargeGradeThresholds[k]); }

// The charge steps tick at fixed hold frames 10, 20, 30, 40, 50 and at the
// over-hold, whatever the grade thresholds.
constexpr uint16_t ChargeStep = 10;
// Each side owns six consecutive sounds, five steps and the over-hold: 10 to 15 for the weapon, 16
// to 21 for the ring.
constexpr uint32_t WeaponChargeSe = 10;
constexpr uint32_t RingChargeSe = 16;

// Compares exact frame counts, so a step sounds on the update that sees that very count. A weapon
// hold of 30 plays 10 + 3 - 1 = 12, a hold of 100 plays 15, and holds of 60 to 90 are silent.
void PlayChargeStep(uint16_t held, uint32_t firstSe) {
  uint32_t se = 0;
  if (held == TStatusPanel::OverHold) {
    se = firstSe + TStatusPanel::RingCount;
  } else if (held != 0 && held % ChargeStep == 0 && held <= ChargeStep * TStatusPanel::RingCount) {
    se = firstSe + held / ChargeStep - 1;
  } else {
    return;
  }
  GetSoundManager()->PlaySe(se, 0, false, true);
}

float Width(const CSprite& sprite) { return static_cast<float>(sprite.texture.GetWidth()); }
float Height(const CSprite& sprite) { return static_cast<float>(sprite.texture.GetHeight()); }

void DrawAtSize(CSprite& sprite, float x, float y) {
  sprite.Draw(x, y, Width(sprite), Height(sprite), nullptr, true);
}

}  // namespace

TStatusPanel::TStatusPanel(uint32_t fontHandle)
    : font(fontHandle),
      frame(MakeInterfaceSprite("image00.ptx/gauge00", SpriteModeAlpha)),
      warning(MakeInterfaceSprite("image00.ptx/gauge00_01", SpriteModeAdd)),
      hpFill(MakeInterfaceSprite("image00.ptx/crystal00_01", SpriteModeAlpha)),
      crystal(MakeInterfaceSprite("image00.ptx/crystal00_00", SpriteModeAlpha)),
      shine(MakeInterfaceSprite("image00.ptx/crystal00_02", SpriteModeAdd)),
      flash(MakeInterfaceSprite("image00.ptx/crystal00_03", SpriteModeAdd)),
      weaponBar(MakeInterfaceSprite("image00.ptx/chargeBar00", SpriteModeAdd)),
      ringBar(MakeInterfaceSprite("image00.ptx/chargeBar01", SpriteModeAdd)),
      weaponRingTexture(CTexture8::Load("image00.ptx/chargeRing00", TextureLevels, TexturePool, TextureUsage)),
      ringRingTexture(CTexture8::Load("image00.ptx/chargeRing01", TextureLevels, TexturePool, TextureUsage)) {
  for (TPieGauge& gauge : ringRings) gauge.SetSize(32.0f, 32.0f, true);
}

void TStatusPanel::Update() { Update(ReadStatusPanelControls()); }

void TStatusPanel::Update(const TStatusPanelControls& controls) {
  // Tested first because the timer is unsigned and would wrap from 0 to 65535.
  if (flashTimer != 0) --flashTimer;
  // Runs from 60 down to 1 and round again. It starts at 1, so the first update sets it to 60.
  if (--blinkCycle == 0) blinkCycle = BlinkFrames;
  // The timers above have already moved, so outside the dungeon or while stopped only the charge
  // sounds are held back.
  if (controls.fieldKind != DungeonFieldKind || controls.stopped) return;
  PlayChargeStep(controls.weaponHoldFrames, WeaponChargeSe);
  PlayChargeStep(controls.ringHoldFrames, RingChargeSe);
}

// The grade is the index of the ring now filling: lower rings are full and higher ones empty. With
// thresholds 10, 20, 30, a hold of 25 at grade 2 and level 3 gives ring 2 an angle of 5 * 360 / 10
// = 180.
float TStatusPanel::RingAngle(const TStatusPanelSide& side, int ring) {
  if (!side.equipped) return 0.0f;
  const bool overHeld = side.holdFrames >= OverHold;
  // An over-hold counts as grade 0 with 0 frames held, which empties ring 0 along with the rest.
  int grade = overHeld ? 0 : side.holdGrade;
  // A class fills at most as many rings as its level for the equipment.
  if (grade > side.level - 1) grade = side.level - 1;
  if (grade > ring) return 360.0f;
  if (grade < ring) return 0.0f;
  const uint16_t held = overHeld ? 0 : side.holdFrames;
  const uint16_t span = static_cast<uint16_t>(Threshold(ring) - Threshold(ring - 1));
  uint16_t into = static_cast<uint16_t>(held - Threshold(ring - 1));
  // Matters when the level caps the grade: at level 2 a hold of 45 is 35 frames into ring 1, whose
  // span is 10, so the ring just stays full.
  if (into > span) into = span;
  return static_cast<float>(into) * 360.0f / static_cast<float>(span);
}

// Half a cosine wave: 255 at timer 15, easing down to 0 at timer 0.
uint32_t TStatusPanel::FlashLevel(uint16_t timer) {
  return static_cast<uint32_t>(255.0f * (1.0f - std::cos(std::numbers::pi_v<float> * timer / 15.0f)) / 2.0f);
}

float TStatusPanel::WarningLevel(float durability) {
  if (durability <= 0.05f) return 1.0f;
  // Falls in a straight line from 1 at 0.05 to 0 at 0.2, so 0.125 gives 0.5. Above 0.2 it would go
  // negative, which DrawWarnings avoids by testing WarningRatio first.
  return 1.0f - (durability - 0.05f) * 6.6666665f;
}

void TStatusPanel::Draw() { Draw(ReadStatusPanelView()); }

void TStatusPanel::DrawFrameHalf(CSprite& sprite, bool right) {
  sprite.DrawRect(right ? 335.0f : 49.0f, y, 256.0f, 128.0f, right ? 256.0f : 0.0f, 0.0f, 256.0f, 128.0f, nullptr,
                  false, false, true);
}

void TStatusPanel::DrawRings(const TStatusPanelView& view) {
  for (int k = 0; k < RingCount; ++k) {
    weaponRings[k].SetAngle(RingAngle(view.weapon, k));
    ringRings[k].SetAngle(RingAngle(view.ring, k));
  }
  for (int k = 0; k < RingCount; ++k) {
    // Ring 0 is the outermost on both sides: the weapon's run right from 85 to 237, the ring's
    // left from 523 to 371.
    weaponRings[k].Draw(85.0f + 38.0f * k, y + 14.0f, weaponRingTexture);
    ringRings[k].Draw(523.0f - 38.0f * k, y + 14.0f, ringRingTexture);
  }
}

void TStatusPanel::DrawSockets(const TStatusPanelSide& side, float firstX, float stepX) {
  for (int k = 0; k < 5; ++k) {
    CSprite* shown = side.sockets[k];
    // A null entry leaves its place blank without shifting the others.
    if (shown == nullptr) continue;
    // The sprite is not the panel's own, so its alpha is set here instead of relying on what an
    // earlier use left.
    CSprite::SetAlpha(*shown, 255);
    DrawAtSize(*shown, firstX + stepX * k, y + 14.0f);
  }
}

void TStatusPanel::DrawBars(const TStatusPanelView& view) {
  // The weapon's bar stays flush with x = 241 and shrinks toward it.
  const float weaponWidth = view.weapon.durability * 128.0f;
  weaponBar.DrawRect(113.0f + (1.0f - view.weapon.durability) * 128.0f, y + 1.0f, weaponWidth, 8.0f, 0.0f, 0.0f,
                     weaponWidth, 8.0f, nullptr, true, false, true);
  const float ringWidth = view.ring.durability * 128.0f;
  ringBar.DrawRect(399.0f, y + 1.0f, ringWidth, 8.0f, 0.0f, 0.0f, ringWidth, 8.0f, nullptr, false, false, true);
}

void TStatusPanel::DrawCrystal(const TStatusPanelView& view) {
  const float r = view.hpRatio;
  const float top = y + 7.0f;
  CSprite::SetAlpha(hpFill, 255);
  // Screen and source are offset alike, so the picture stays still while the level moves. At a
  // ratio of 0.25 the bottom 16 rows are drawn, 48 below the top.
  hpFill.DrawRect(288.0f, top + (1.0f - r) * 64.0f, 64.0f, r * 64.0f, 0.0f, (1.0f - r) * 64.0f, 64.0f, r * 64.0f,
                  nullptr, false, false, true);
  if (view.healPoolRatio != 0.0f) {
    // A pale band above the level shows what is still to be healed.
    const float s = r + view.healPoolRatio;
    CSprite::SetAlpha(hpFill, 100);
    hpFill.DrawRect(288.0f, top + (1.0f - s) * 64.0f, 64.0f, (s - r) * 64.0f, 0.0f, (1.0f - s) * 64.0f, 64.0f,
                    (s - r) * 64.0f, nullptr, false, false, true);
  }
  // Drawn after the fill so that the crystal and its shine lie over it.
  DrawAtSize(crystal, 288.0f, top);
  DrawAtSize(shine, 288.0f, top);
  if (flashTimer != 0) {
    CSprite::SetColor(flash, GreyInAllBytes(FlashLevel(flashTimer)));
    DrawAtSize(flash, 288.0f, top);
  }
}

void TStatusPanel::DrawWarnings(const TStatusPanelView& view) {
  const bool weaponWorn = view.weapon.equipped && view.weapon.durability < WarningRatio;
  const bool ringWorn = view.ring.equipped && view.ring.durability < WarningRatio;
  if (!weaponWorn && !ringWorn) return;
  // Zero at cycle 60 and highest, 0.16, at 30. Even a fully worn item therefore reaches a level of
  // just 40 out of 255. Both sides share the pulse and blink together.
  const float pulse = (1.0f - std::cos(2.0f * std::numbers::pi_v<float> * blinkCycle / 60.0f)) * 0.08f;
  auto drawSide = [&](float durability, bool right) {
    const uint32_t level = static_cast<uint32_t>(WarningLevel(durability) * pulse * 255.0f);
    CSprite::SetColor(warning, GreyInAllBytes(level));
    DrawFrameHalf(warning, right);
  };
  if (weaponWorn) drawSide(view.weapon.durability, false);
  if (ringWorn) drawSide(view.ring.durability, true);
}

void TStatusPanel::Draw(const TStatusPanelView& view) {
  // The frame goes first so that everything else lands on top of it.
  DrawFrameHalf(frame, false);
  DrawFrameHalf(frame, true);
  if (view.fieldKind == DungeonFieldKind) DrawRings(view);
  DrawSockets(view.weapon, 237.0f, -38.0f);
  DrawSockets(view.ring, 371.0f, 38.0f);
  DrawBars(view);
  DrawCrystal(view);
  DrawWarnings(view);
  vornSDK::Common::FormatString(hpText, "%5d", static_cast<int>(view.hp));
  hpFigure.Hold(font, hpText).Draw(305, static_cast<int32_t>(y + 71.0f), 255, -1, nullptr, true);
}
