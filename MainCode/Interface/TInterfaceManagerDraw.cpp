// The interface manager's frame drawing, in its fixed order: the gauges over
// the monsters on the hero's side, the minimap, the named window and text
// lists, the cursor and arrows, the target label and popups, the status panel,
// the figures, the extra dungeon's clock, the fade and the notice banner.
// Everything only queues; the loop's sprite flush draws it.
#include <algorithm>

#include "Global/EventServices.h"
#include "Global/GameState.h"
#include "Global/ItemServices.h"
#include "Interface/InterfaceReadings.h"
#include "Interface/TInterfaceDrawing.h"
#include "Interface/TInterfaceManager.h"
#include "dx/dx8_3d/vornText8.h"

using vornSDK::DX8::CSprite;
using vornSDK::DX8::CText8;

namespace {

constexpr float GaugeLift = 0.15f;
constexpr float GaugeBarWidth = 49.0f;
constexpr float GaugeSourceWidth = 128.0f;

constexpr float TownMinimapScale = 0.5f;
constexpr float LargeMinimapScale = 0.25f;
constexpr float MiddleMinimapScale = 0.35f;
constexpr int32_t MinimapCentreX = 140;
constexpr int32_t MinimapCentreY = 110;
constexpr int32_t MinimapSize = 200;
constexpr uint8_t MinimapOpacity = 128;
constexpr uint8_t MinimapFixed = 0;
constexpr uint8_t MinimapRotating = 1;

constexpr int32_t FramesPerSecond = 40;
constexpr float ClockY = 82.0f;
constexpr size_t ClockColon = 10;

void DrawAtTextureSize(CSprite& sprite, float x, float y) {
  sprite.Draw(x, y, static_cast<float>(sprite.texture.GetWidth()), static_cast<float>(sprite.texture.GetHeight()),
              nullptr, true);
}

// A colour channel 0-1 as its byte: the low 8 bits of the truncated product.
uint32_t ChannelByte(float value) { return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu; }

}  // namespace

void TInterfaceManager::Draw() {
  const bool dungeon = FieldKind == DungeonFieldKind;
  if (dungeon) DrawAllyGauges();
  DrawMinimap();
  DrawWindowLists();
  DrawTextLists();
  if (menuActive) menuCursor.Draw();
  for (Arrow a : {LeftArrow, RightArrow, SecondLeftArrow, SecondRightArrow, UpArrow, DownArrow, PointArrow}) {
    arrowMarkers[a].Draw();
  }
  if (dungeon) {
    targetLabel.Draw();
    if (camera != nullptr) {
      for (const auto& popup : popups) popup->Draw(*camera);
    }
  }
  statusPanel.Draw();
  if (dungeon) {
    damageDisplay.Draw();
    DrawExtraClock();
  }
  if (fadeLevel != 0.0f) {
    CSprite::SetAlpha(fadeSprite, LevelOf(fadeLevel));
    fadeSprite.Draw(0.0f, 0.0f, 640.0f, 480.0f, nullptr, true);
  }
  banner.Draw();
}

void TInterfaceManager::DrawAllyGauges() {
  // Placed through the loop's camera; none before a field loop's Setup.
  if (camera == nullptr) return;
  CSprite& plate = *GetSprite("gauge02");
  CSprite& bar = *GetSprite("chargeBar00");
  ReadAllyGauges(allyGauges);
  for (const TAllyGauge& gauge : allyGauges) {
    D3DXVECTOR3 at = gauge.at;
    at.y += GaugeLift;
    if (!camera->GetFrustum().Contains(at)) continue;
    const D3DXVECTOR2 screen = camera->WorldToScreen(at, true);
    DrawAtTextureSize(plate, screen.x - 32.0f, screen.y - 24.0f);
    // No maximum: an empty bar rather than a division by zero.
    const float ratio =
        gauge.maxHp == 0 ? 0.0f : static_cast<float>(gauge.hp) / static_cast<float>(gauge.maxHp);
    bar.DrawRect(screen.x - 24.0f, screen.y - 21.0f, GaugeBarWidth * ratio, 2.0f, 0.0f, 0.0f,
                 GaugeSourceWidth * ratio, 8.0f, nullptr, false, false, true);
  }
}

float TInterfaceManager::GetMinimapScale() const {
  if (FieldKind != DungeonFieldKind) return TownMinimapScale;
  if (BagHoldsItem(LargeMapItem)) return LargeMinimapScale;
  if (BagHoldsItem(MiddleMapItem)) return MiddleMinimapScale;
  return TownMinimapScale;
}

bool TInterfaceManager::IsMinimapShown() const {
  return MapAllowedFlag != 0 && minimapMarker && (MinimapMode == MinimapFixed || MinimapMode == MinimapRotating) &&
         !IsEventBusy();
}

void TInterfaceManager::DrawMinimap() {
  if (!IsMinimapShown()) return;
  const float scale = GetMinimapScale();
  if (MinimapMode == MinimapFixed) {
    minimapMarker->DrawFixed(MinimapCentreX, MinimapCentreY, MinimapSize, MinimapSize, scale, MinimapOpacity, false);
  } else {
    minimapMarker->DrawRotating(MinimapCentreX, MinimapCentreY, MinimapSize, MinimapSize, scale, MinimapOpacity,
                                false);
  }
}

void TInterfaceManager::DrawWindowLists() {
  for (auto& [name, list] : windowLists) {
    for (TMenuWindow& window : *list) window.Draw();
  }
}

void TInterfaceManager::DrawTextLists() {
  size_t drawn = 0;
  for (auto& [name, list] : textLists) {
    for (const TMenuText& line : *list) {
      // Alpha 0 is still drawn (invisible); only a negative one is skipped.
      if (line.alpha < 0.0f) continue;
      // The n-th line drawn reuses the n-th kept sprite: lines that stay put
      // from frame to frame keep their glyph codes.
      if (drawn == lineTexts.size()) lineTexts.emplace_back();
      CText8& text = lineTexts[drawn++].Hold(font, line.text);
      CSprite::SetColor(text, 0xFF000000u | ChannelByte(line.red) << 16 | ChannelByte(line.green) << 8 |
                                  ChannelByte(line.blue));
      const float alpha = std::min(line.alpha, 1.0f);
      int32_t x = static_cast<int32_t>(line.x);
      int32_t y = static_cast<int32_t>(line.y);
      if (line.width != 0.0f && line.height != 0.0f) {
        const float textWidth = static_cast<float>(TextByteWidth * static_cast<int32_t>(line.text.size()));
        x = static_cast<int32_t>(line.x + (line.width - textWidth) / 2.0f);
        y = static_cast<int32_t>(line.y + (line.height - static_cast<float>(TextHeight)) / 2.0f);
      }
      text.Draw(x, y, static_cast<uint32_t>(static_cast<int32_t>(alpha * 255.0f)), -1, nullptr, true);
    }
  }
}

void TInterfaceManager::DrawExtraClock() {
  uint32_t framesLeft = 0;
  if (!ReadExtraTimeLeft(framesLeft)) return;
  // One minute digit: the time left stays within five minutes, and a longer
  // one (a script may set any) shows 9:59.
  const uint32_t seconds = std::min<uint32_t>(framesLeft / FramesPerSecond, 9 * 60 + 59);
  const uint32_t minutes = seconds / 60;
  DrawAtTextureSize(clockDigits[minutes], 288.0f, ClockY);
  DrawAtTextureSize(clockDigits[ClockColon], 304.0f, ClockY);
  DrawAtTextureSize(clockDigits[seconds % 60 / 10], 320.0f, ClockY);
  DrawAtTextureSize(clockDigits[seconds % 10], 336.0f, ClockY);
}
