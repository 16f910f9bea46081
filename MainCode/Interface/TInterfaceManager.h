// The one owner of the 2D parts of the game's interface: the named sprites
// (window frames by size name, sockets, icons, coloured bars), the menu cursor
// and arrows, the status panel, the digit sets of the popups and the clock,
// the popups, the target label, the notice banner and the damage figures.
// Main thread only.
#pragma once

#include <d3dx8math.h>

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "Interface/TArrowMarker.h"
#include "Interface/TCharacterPopup.h"
#include "Interface/TDamageDisplay.h"
#include "Interface/TMenuCursor.h"
#include "Interface/TNoticeBanner.h"
#include "Interface/TStatusPanel.h"
#include "Interface/TTargetLabel.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornSprite8.h"

class TInterfaceManager {
  // Built first: the parts below draw their texts with it.
  uint32_t font;
  vornSDK::DX8::CSprite fadeSprite;

 public:
  enum Arrow : size_t { LeftArrow, RightArrow, UpArrow, DownArrow, PointArrow, SecondLeftArrow, SecondRightArrow };
  static constexpr size_t ArrowCount = 7;

  TInterfaceManager();
  TInterfaceManager(const TInterfaceManager&) = delete;
  TInterfaceManager& operator=(const TInterfaceManager&) = delete;
  virtual ~TInterfaceManager();

  // A fresh manager in place of the current one: nothing of the old survives.
  static void Reset();
  // Drops the static holder's reference.
  static void Release();

  // The sprite table's entry; a name not in the table is loaded from
  // "image00.ptx/" + name and kept. Shared by every user, valid while the
  // manager lives. A texture no pack holds raises the loader's exception and
  // adds nothing.
  vornSDK::DX8::CSprite* GetSprite(const std::string& name);
  bool HasSprite(const std::string& name) const { return sprites.count(name) != 0; }

  // The field loop's camera, through which popups are placed (not owned).
  void SetCamera(const vornSDK::DX8::CCamera* loopCamera) { camera = loopCamera; }
  // One frame of the parts built so far; the banner alone while the field is
  // stopped.
  void Update();
  void UpdateNotice() { banner.Update(); }
  void Draw();

  void ShowNotice(const std::string& text, bool force) { banner.Add(text, force); }
  void ShowDamage(uint32_t damage, uint32_t hits, uint32_t exp) { damageDisplay.Add(damage, hits, exp); }
  // A popup at a fixed world point with the hit digits.
  void AddDamagePopup(int32_t value, float x, float y, float z);
  // A popup over a frame (plus an offset) with the follow digits; the last
  // argument has no effect.
  void AddPopup(int32_t value, const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& frame, float offsetX,
                float offsetY, float offsetZ, uint32_t unused);
  void ShowTarget(uint32_t characterId) { targetLabel.Show(characterId); }
  void FlashStatusPanel(uint32_t) { statusPanel.Flash(); }

  TDigitSet& GetHitDigits() { return hitDigits; }
  TDigitSet& GetFollowDigits() { return followDigits; }
  TDigitSet& GetClockDigits() { return clockDigits; }
  const std::list<vornSDK::VTL::smart_ptr<TCharacterPopup>>& GetPopups() const { return popups; }
  TTargetLabel& GetTargetLabel() { return targetLabel; }
  TNoticeBanner& GetNoticeBanner() { return banner; }
  TDamageDisplay& GetDamageDisplay() { return damageDisplay; }

  // Parts the menus, event commands and scripts reach directly.
  float fadeLevel = 0.0f;
  TMenuCursor cursor;
  bool menuMode = false;
  std::array<TArrowMarker, ArrowCount> arrows;
  TStatusPanel statusPanel;

 private:
  void FillSpriteTable();
  void FillDigitSet(TDigitSet& set, const std::string& digitPrefix, const std::string& tenth);

  TDigitSet hitDigits;
  TDigitSet followDigits;
  TDigitSet clockDigits;
  std::list<vornSDK::VTL::smart_ptr<TCharacterPopup>> popups;
  std::map<std::string, vornSDK::DX8::CSprite> sprites;
  const vornSDK::DX8::CCamera* camera = nullptr;
  TTargetLabel targetLabel;
  TNoticeBanner banner;
  TDamageDisplay damageDisplay;
};

// The manager, built on first use.
TInterfaceManager* GetInterfaceManager();
