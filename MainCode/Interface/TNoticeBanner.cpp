/*
 * Shows queued notices one at a time, each as a chain of three moves that drive a single place.
 * Update either steps the front move or, once the chain is empty, takes the next text and builds a
 * new chain. Draw and IsVisible take a non-empty chain to mean that a text is showing.
 */
#include "Interface/TNoticeBanner.h"

#include "Interface/TInterfaceDrawing.h"
#include "Interface/TInterfaceManager.h"

using vornSDK::DX8::CSprite;

namespace {

constexpr uint16_t Decelerating = 1;
constexpr float OffRight = 640.0f;
// Centres the 256 wide frame on the 640 wide screen: (640 - 256) / 2 = 192.
constexpr float Rest = 192.0f;
constexpr float OffLeft = -256.0f;
constexpr float Top = 224.0f;

}  // namespace

TNoticeBanner::TNoticeBanner(uint32_t fontHandle) : font(fontHandle) {}

void TNoticeBanner::Add(const std::string& text, bool force) {
  // The text on screen has already left the queue, so one more can still line up behind it without
  // force.
  if (!force && !waiting.empty()) return;
  waiting.push_back(text);
}

void TNoticeBanner::Update() {
  if (!moves.empty()) {
    if (moves.front().Step()) moves.pop_front();
    return;
  }
  if (waiting.empty()) return;
  currentText = waiting.front();
  waiting.pop_front();
  frame = GetInterfaceManager()->GetSprite("256x32");
  using Move = TSpriteMove<TScreenPlace>;
  moves.push_back(Move().Set(&place, OffRight, Top, 0.0f, Rest, Top, 1.0f, 10, 0, Decelerating));
  moves.push_back(Move().Set(&place, Rest, Top, 1.0f, Rest, Top, 1.0f, 30, 0, Decelerating));
  moves.push_back(Move().Set(&place, Rest, Top, 1.0f, OffLeft, Top, 0.0f, 10, 0, Decelerating));
  // The first move is not stepped until the next Update, so a Draw before then finds the frame off
  // screen at alpha 0.
  place = {OffRight, Top, 0.0f};
}

int32_t TNoticeBanner::TextX(float frameX, const std::string& text) {
  // Counts bytes, not characters. A spare width of 56 shifts the text by 28, so a frame at 192
  // puts it at 220.
  const int32_t spare = static_cast<int32_t>(FrameWidth) - TextByteWidth * static_cast<int32_t>(text.size());
  return static_cast<int32_t>(frameX + static_cast<float>(spare / 2));
}

int32_t TNoticeBanner::TextY(float frameY) { return static_cast<int32_t>(frameY + 10.0f); }

void TNoticeBanner::Draw() {
  if (moves.empty()) return;
  const uint32_t level = LevelOf(place.alpha);
  CSprite::SetAlpha(*frame, level);
  frame->Draw(place.x, place.y, static_cast<float>(frame->texture.GetWidth()),
              static_cast<float>(frame->texture.GetHeight()), nullptr, true);
  text.Hold(font, currentText).Draw(TextX(place.x, currentText), TextY(place.y), level, -1, nullptr, true);
}

void TNoticeBanner::Reset() {
  waiting.clear();
  moves.clear();
}
