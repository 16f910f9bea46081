/*
 * Slides a label with a character's name, level and hit point bar in, holds it and slides it out
 * again. Show queues three moves that all write the same place, Update refreshes the text and
 * steps the front move, and Draw puts the label wherever that place now is. An empty queue is what
 * makes the label hidden.
 */
#include "Interface/TTargetLabel.h"

#include "Common/vornString.h"
#include "Interface/TInterfaceDrawing.h"

namespace {

constexpr uint16_t Decelerating = 1;
constexpr float Hidden = 640.0f;
constexpr float Rest = 448.0f;
constexpr float Top = 416.0f;

// Into `line`, keeping its room.
void WriteLine(std::string& line, const std::string& name, uint32_t level) {
  vornSDK::Common::FormatString(line, "%-16s Lv%2d", name.c_str(), static_cast<int>(level));
}

}  // namespace

TTargetLabel::TTargetLabel(uint32_t fontHandle)
    : plate(MakeInterfaceSprite("image00.ptx/gauge01")),
      bar(MakeInterfaceSprite("image00.ptx/chargeBar00", vornSDK::DX8::SpriteModeAdd)),
      font(fontHandle) {}

void TTargetLabel::Show(uint32_t id) {
  characterId = id;
  moves.clear();
  // Setting a move puts the label at its start; the label stays where it is.
  const TScreenPlace now = place;
  using Move = TSpriteMove<TScreenPlace>;
  // Starts from the current place, so a Show during the slide-out turns the label back without a
  // jump.
  moves.push_back(Move().Set(&place, now.x, now.y, now.alpha, Rest, Top, 1.0f, 3, 0, Decelerating));
  moves.push_back(Move().Set(&place, Rest, Top, 1.0f, Rest, Top, 1.0f, 30, 0, Decelerating));
  moves.push_back(Move().Set(&place, Rest, Top, 1.0f, Hidden, Top, 0.0f, 10, 0, Decelerating));
  place = now;
}

std::string TTargetLabel::FormatLine(const std::string& name, uint32_t level) {
  std::string line;
  WriteLine(line, name, level);
  return line;
}

uint16_t TTargetLabel::BarWidthOf(uint32_t hp, uint32_t maxHp) {
  if (maxHp == 0) return 0;
  // 50 of 200 gives 32. The result is cut to a whole number, so 1 of 200 shows no bar at all.
  const float width = static_cast<float>(hp) / static_cast<float>(maxHp) * 128.0f;
  return width >= MaxBarWidth ? MaxBarWidth : static_cast<uint16_t>(width);
}

void TTargetLabel::SetInfo(const TTargetInfo& info) {
  // Written in place: the label is read again every frame.
  WriteLine(text, info.name, info.level);
  barWidth = BarWidthOf(info.hp, info.maxHp);
}

void TTargetLabel::Update() {
  // A character that has gone leaves its last line and bar.
  if (characterId != 0 && FindTargetInfo(characterId, reading)) SetInfo(reading);
  // A finished move is dropped here, and the one behind it takes its first step on the next
  // update.
  if (!moves.empty() && moves.front().Step()) moves.pop_front();
}

void TTargetLabel::Draw() {
  if (moves.empty()) return;
  plate.Draw(place.x, place.y, static_cast<float>(plate.texture.GetWidth()),
             static_cast<float>(plate.texture.GetHeight()), nullptr, true);
  line.Hold(font, text).Draw(static_cast<int32_t>(place.x + 33.0f), static_cast<int32_t>(place.y + 6.0f), 255, -1, nullptr, true);
  const float width = static_cast<float>(barWidth);
  // The source is cropped to the same width, so the bar gets shorter without being squeezed.
  bar.DrawRect(place.x + 32.0f, place.y + 30.0f, width, 8.0f, 0.0f, 0.0f, width, 8.0f, nullptr, false, false, true);
}

void TTargetLabel::Reset() {
  // Back at the hidden spot, so the next Show slides in from there. The character id is kept, and
  // Update goes on refreshing its text.
  place = {Hidden, Top, 0.0f};
  moves.clear();
}
