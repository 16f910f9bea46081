// The one-line notice in the middle of the screen: queued texts are shown one
// after another, each sliding in from the right while it fades in, resting in
// the centre and sliding out to the left while it fades out.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Interface/TKeptText.h"
#include "Interface/TScreenPlace.h"
#include "MenuKit/TSpriteMove.h"
#include "dx/dx8_3d/vornSprite8.h"

class TNoticeBanner {
 public:
  static constexpr float FrameWidth = 256.0f;

  explicit TNoticeBanner(uint32_t fontHandle);
  TNoticeBanner(const TNoticeBanner&) = delete;
  TNoticeBanner& operator=(const TNoticeBanner&) = delete;
  virtual ~TNoticeBanner() = default;

  // Without force a text is dropped while another one waits.
  void Add(const std::string& text, bool force);
  // One frame: the running move, or the start of the next text.
  void Update();
  // The frame and the text, while a text is on screen.
  void Draw();
  // Gone at once, the waiting texts forgotten.
  void Reset();

  bool IsVisible() const { return !moves.empty(); }
  const TScreenPlace& GetPlace() const { return place; }
  const std::string& GetCurrentText() const { return currentText; }
  size_t GetWaitingCount() const { return waiting.size(); }
  // The texts not shown yet, in the order they will be.
  const std::list<std::string>& GetWaiting() const { return waiting; }
  // Where the text stands for a frame at (x, y): centred in the frame by the
  // text measure, so a text wider than the frame starts left of it.
  static int32_t TextX(float frameX, const std::string& text);
  static int32_t TextY(float frameY);

 private:
  uint32_t font;
  std::list<std::string> waiting;
  std::string currentText;
  TKeptText text;
  vornSDK::DX8::CSprite* frame = nullptr;
  std::list<TSpriteMove<TScreenPlace>> moves;
  TScreenPlace place;
};
