// The one owner of the 2D parts of the game's interface: the named sprites
// (window frames by size name, sockets, icons, coloured bars), the menu cursor
// and arrows, the named lists of menu windows and text lines that the menus
// fill, the status panel, the digit sets of the popups and the clock, the
// popups, the target label, the notice banner, the damage figures, the
// minimap of the current map and a full-screen fade.
//
// Each field loop prepares it when it starts (Setup), advances it once a
// frame (Update) and draws it between the scene and the sprite flush (Draw);
// drawing only queues. Main thread only.
#pragma once

#include <d3dx8math.h>

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Common/TOnceLog.h"
#include "Interface/InterfaceReadings.h"
#include "Interface/TArrowMarker.h"
#include "Interface/TCharacterPopup.h"
#include "Interface/TDamageDisplay.h"
#include "Interface/TKeptText.h"
#include "Interface/TMenuCursor.h"
#include "Interface/TMenuWindow.h"
#include "Interface/TMinimap.h"
#include "Interface/TNoticeBanner.h"
#include "Interface/TStatusPanel.h"
#include "Interface/TTargetLabel.h"
#include "MenuKit/TMenuText.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornSprite8.h"

using TWindowList = std::list<TMenuWindow>;
using TTextList = std::list<TMenuText>;

class TInterfaceManager {
  // Built first: the parts below draw their texts with it.
  uint32_t font;
  vornSDK::DX8::CSprite fadeSprite;

 public:
  enum Arrow : size_t { LeftArrow, RightArrow, UpArrow, DownArrow, PointArrow, SecondLeftArrow, SecondRightArrow };
  static constexpr size_t ArrowCount = 7;
  // The items that make the dungeon minimap larger while the hero carries
  // them (the first wins).
  static constexpr uint32_t LargeMapItem = 9999;
  static constexpr uint32_t MiddleMapItem = 9998;

  TInterfaceManager();
  TInterfaceManager(const TInterfaceManager&) = delete;
  TInterfaceManager& operator=(const TInterfaceManager&) = delete;
  virtual ~TInterfaceManager();

  // A fresh manager in place of the current one: nothing of the old survives.
  static void Reset();
  // Drops the static holder's reference.
  static void Release();

  // A field loop starts: its camera (not owned) and its map's minimap marker
  // become the manager's; popups, named lists, notices, figures and the
  // target label go. The fade, the cursor, the arrows, the panel and the
  // sprite table stay.
  void Setup(const vornSDK::DX8::CCamera* loopCamera, const vornSDK::VTL::smart_ptr<TMinimap>& marker);
  // The camera alone (screens that show popups without a map).
  void SetCamera(const vornSDK::DX8::CCamera* loopCamera) { camera = loopCamera; }
  // One interface frame. Without a minimap marker (no Setup yet) it raises
  // CNullPointerException "null" after the other parts have run.
  void Update();
  // The banner alone, while the field is stopped.
  void UpdateNotice() { banner.Update(); }
  // Queues the whole interface.
  void Draw();

  // The sprite table's entry; a name not in the table is loaded from
  // "image00.ptx/" + name and kept. Shared by every user, valid while the
  // manager lives. A texture no pack holds raises the loader's exception and
  // adds nothing.
  vornSDK::DX8::CSprite* GetSprite(const std::string& name);
  bool HasSprite(const std::string& name) const { return sprites.count(name) != 0; }
  // The notes about pictures the table lacks, each told once by this manager
  // (a new game makes a fresh one).
  TOnceLog& GetNotes() { return notes; }
  const std::map<std::string, vornSDK::DX8::CSprite>& GetSprites() const { return sprites; }

  // The named lists, made empty on first request; valid until ClearLists, a
  // rename onto the name, Setup or Reset.
  TWindowList* GetWindowList(const std::string& name);
  TTextList* GetTextList(const std::string& name);
  // Files the old name's list under the new name (dropping the list the new
  // name held); nothing when the old name has no list or the names are equal.
  void RenameWindowList(const std::string& oldName, const std::string& newName);
  void RenameTextList(const std::string& oldName, const std::string& newName);
  // Every named list goes with its records.
  void ClearLists();
  bool HasWindowList(const std::string& name) const { return windowLists.count(name) != 0; }
  bool HasTextList(const std::string& name) const { return textLists.count(name) != 0; }
  size_t GetWindowListCount() const { return windowLists.size(); }
  size_t GetTextListCount() const { return textLists.size(); }

  void ShowNotice(const std::string& text, bool force) { banner.Add(text, force); }
  void ShowDamage(uint32_t damage, uint32_t hits, uint32_t exp) { damageDisplay.Add(damage, hits, exp); }
  // A popup at a fixed world point with the hit digits.
  void AddDamagePopup(int32_t value, float x, float y, float z);
  // A popup over a frame (plus an offset) with the follow digits; the last
  // argument has no effect.
  void AddPopup(int32_t value, const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& frame, float offsetX,
                float offsetY, float offsetZ, uint32_t unused);
  void ShowTarget(uint32_t characterId) { targetLabel.Show(characterId); }
  // The colour of the full-screen fade sprite (black at start).
  void SetFadeColor(D3DCOLOR color) { vornSDK::DX8::CSprite::SetColor(fadeSprite, color); }
  const vornSDK::DX8::CSprite& GetFadeSprite() const { return fadeSprite; }
  // The caller passes 1; the panel does not look at the value.
  void FlashStatusPanel(uint32_t) { statusPanel.Flash(); }

  TDigitSet& GetHitDigits() { return hitDigits; }
  TDigitSet& GetFollowDigits() { return followDigits; }
  TDigitSet& GetClockDigits() { return clockDigits; }
  const std::list<vornSDK::VTL::smart_ptr<TCharacterPopup>>& GetPopups() const { return popups; }
  const vornSDK::DX8::CCamera* GetCamera() const { return camera; }
  TTargetLabel& GetTargetLabel() { return targetLabel; }
  TNoticeBanner& GetNoticeBanner() { return banner; }
  TDamageDisplay& GetDamageDisplay() { return damageDisplay; }

  // The minimap's scale and whether it is drawn this frame (the map is
  // allowed, a marker is held, no event runs and the option is not off).
  float GetMinimapScale() const;
  bool IsMinimapShown() const;

  // Parts the menus, event commands and scripts reach directly. The fade
  // level (0 clear, 1.0 black) is written straight by the fades.
  float fadeLevel = 0.0f;
  TMenuCursor menuCursor;
  // The cursor is drawn only while a menu has set it.
  bool menuActive = false;
  // Left, right, up, down, point, second left, second right.
  std::array<TArrowMarker, ArrowCount> arrowMarkers;
  vornSDK::VTL::smart_ptr<TMinimap> minimapMarker;
  // Its y is the status panel's offset (0 shown, -128 hidden).
  TStatusPanel statusPanel;

 private:
  void FillSpriteTable();
  void FillDigitSet(TDigitSet& set, const std::string& digitPrefix, const std::string& tenth);

  // The steps of Draw that read the field.
  void DrawAllyGauges();
  void DrawMinimap();
  void DrawWindowLists();
  void DrawTextLists();
  void DrawExtraClock();

  TDigitSet hitDigits;
  TDigitSet followDigits;
  TDigitSet clockDigits;
  std::list<vornSDK::VTL::smart_ptr<TCharacterPopup>> popups;
  std::map<std::string, vornSDK::DX8::CSprite> sprites;
  const vornSDK::DX8::CCamera* camera = nullptr;
  // Refilled every frame; kept so the gauges' frames allocate nothing.
  std::vector<TAllyGauge> allyGauges;
  TTargetLabel targetLabel;
  TNoticeBanner banner;
  TDamageDisplay damageDisplay;
  std::map<std::string, vornSDK::VTL::smart_ptr<TWindowList>> windowLists;
  std::map<std::string, vornSDK::VTL::smart_ptr<TTextList>> textLists;
  // The text sprites of the lines, in the order they were last drawn.
  std::vector<TKeptText> lineTexts;
  TOnceLog notes;
};

// The manager, built on first use.
TInterfaceManager* GetInterfaceManager();
