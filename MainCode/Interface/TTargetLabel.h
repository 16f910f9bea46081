// The plate at the lower right that names the monster just hit, with its
// level and a bar of its remaining hit points: it slides in, rests and slides
// out again; a new hit restarts it from wherever it stands.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Interface/TKeptText.h"
#include "Interface/TScreenPlace.h"
#include "MenuKit/TSpriteMove.h"
#include "dx/dx8_3d/vornSprite8.h"

// What the label shows of the character it names.
struct TTargetInfo {
  std::string name;
  uint32_t level = 0;
  uint32_t hp = 0;
  uint32_t maxHp = 0;
};

class TTargetLabel {
 public:
  static constexpr uint16_t MaxBarWidth = 128;

  explicit TTargetLabel(uint32_t fontHandle);
  TTargetLabel(const TTargetLabel&) = delete;
  TTargetLabel& operator=(const TTargetLabel&) = delete;
  virtual ~TTargetLabel() = default;

  // Names the character and starts the slide in, rest and slide out from the
  // place the label has now.
  void Show(uint32_t characterId);
  // Reads the named character (while it is there) and steps the slide.
  void Update();
  void Draw();
  // Hidden, just off the right edge.
  void Reset();

  // The line and the bar of a character; the bar is 0 wide without maximum
  // hit points and never wider than the plate's 128.
  void SetInfo(const TTargetInfo& info);
  static std::string FormatLine(const std::string& name, uint32_t level);
  static uint16_t BarWidthOf(uint32_t hp, uint32_t maxHp);

  bool IsVisible() const { return !moves.empty(); }
  uint32_t GetCharacterId() const { return characterId; }
  const std::string& GetText() const { return text; }
  uint16_t GetBarWidth() const { return barWidth; }
  // x, y and the third value that the moves carry (in alpha).
  const TScreenPlace& GetPlace() const { return place; }

 private:
  vornSDK::DX8::CSprite plate;
  vornSDK::DX8::CSprite bar;
  uint32_t font;
  uint32_t characterId = 0;
  std::string text;
  TKeptText line;
  // The last reading of the character, kept for its name's room.
  TTargetInfo reading;
  uint16_t barWidth = 0;
  std::list<TSpriteMove<TScreenPlace>> moves;
  TScreenPlace place{640.0f, 416.0f, 0.0f};
};

// The status of a field enemy by character id, when one is registered.
bool FindTargetInfo(uint32_t characterId, TTargetInfo& info);
