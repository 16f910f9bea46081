// The hero's status panel along the top of the field screen: two frame
// halves, the hit points as a crystal that fills from the bottom with the
// figure below it, the durability bars and sockets of the equipped weapon and
// ring, and in the dungeon five charge rings a side that fill while the
// weapon or ring button is held. It ticks the charge steps and flashes the
// crystal when the hero is hurt.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Interface/TKeptText.h"
#include "Interface/TPieGauge.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornTexture8.h"

// One side of the panel as the game stands this frame.
struct TStatusPanelSide {
  bool equipped = false;
  // The button of the side: frames held and the tracker's grade.
  uint16_t holdFrames = 0;
  uint8_t holdGrade = 0;
  // The current class's level for the equipped weapon's kind, or its ring level.
  uint8_t level = 0;
  float durability = 0.0f;
  // What each socket shows (an item's icon, the empty hole, or nothing).
  std::array<vornSDK::DX8::CSprite*, 5> sockets{};
};

struct TStatusPanelView {
  uint32_t fieldKind = 0;
  TStatusPanelSide weapon;
  TStatusPanelSide ring;
  float hpRatio = 0.0f;
  float healPoolRatio = 0.0f;
  uint32_t hp = 0;
};

// Tracker slots of the charge buttons: 0x10 the weapon, 0x20 the ring.
inline constexpr int StatusPanelWeaponButton = 0;
inline constexpr int StatusPanelRingButton = 1;

// What the panel's frame update reads.
struct TStatusPanelControls {
  uint32_t fieldKind = 0;
  bool stopped = false;
  uint16_t weaponHoldFrames = 0;
  uint16_t ringHoldFrames = 0;
};

class TStatusPanel {
 public:
  static constexpr int RingCount = 5;
  static constexpr uint16_t FlashFrames = 15;
  static constexpr uint16_t BlinkFrames = 60;
  // A hold this long (or longer) shows every ring empty.
  static constexpr uint16_t OverHold = 100;
  static constexpr float WarningRatio = 0.2f;

  explicit TStatusPanel(uint32_t fontHandle);
  TStatusPanel(const TStatusPanel&) = delete;
  TStatusPanel& operator=(const TStatusPanel&) = delete;
  virtual ~TStatusPanel() = default;

  // Reads the game and steps the timers and the charge sounds.
  void Update();
  void Update(const TStatusPanelControls& controls);
  // Reads the game and queues the panel.
  void Draw();
  void Draw(const TStatusPanelView& view);
  void Flash() { flashTimer = FlashFrames; }

  // The end angle of ring k of a side (0 to 360).
  static float RingAngle(const TStatusPanelSide& side, int ring);
  // The flash's grey level at timer value f, and a warning's level for a
  // durability ratio below 0.2.
  static uint32_t FlashLevel(uint16_t timer);
  static float WarningLevel(float durability);

  uint16_t GetFlashTimer() const { return flashTimer; }
  uint16_t GetBlinkCycle() const { return blinkCycle; }
  const TPieGauge& GetWeaponRing(int k) const { return weaponRings[k]; }
  const TPieGauge& GetRingRing(int k) const { return ringRings[k]; }

  float x = 0.0f;
  // 0 while shown, -128 while hidden above the screen.
  float y = 0.0f;

 private:
  void DrawFrameHalf(vornSDK::DX8::CSprite& sprite, bool right);
  void DrawRings(const TStatusPanelView& view);
  void DrawSockets(const TStatusPanelSide& side, float firstX, float stepX);
  void DrawBars(const TStatusPanelView& view);
  void DrawCrystal(const TStatusPanelView& view);
  void DrawWarnings(const TStatusPanelView& view);

  uint32_t font;
  std::string hpText;
  TKeptText hpFigure;
  vornSDK::DX8::CSprite frame;
  vornSDK::DX8::CSprite warning;
  vornSDK::DX8::CSprite hpFill;
  vornSDK::DX8::CSprite crystal;
  vornSDK::DX8::CSprite shine;
  vornSDK::DX8::CSprite flash;
  vornSDK::DX8::CSprite weaponBar;
  vornSDK::DX8::CSprite ringBar;
  vornSDK::DX8::CTexture8 weaponRingTexture;
  vornSDK::DX8::CTexture8 ringRingTexture;
  std::array<TPieGauge, RingCount> weaponRings;
  std::array<TPieGauge, RingCount> ringRings;
  uint16_t flashTimer = 0;
  uint16_t blinkCycle = 1;
};

// The panel's readings of the game: the field state, the button tracker, the
// equipment and the hero's status.
TStatusPanelControls ReadStatusPanelControls();
TStatusPanelView ReadStatusPanelView();
