/*
 * Draws an interface sprite at a menu record's own place, size and opacity. Both constructors look
 * the sprite up by size name and settle from the same name whether OnArrive will sound. Records
 * with the same size name can point at one sprite, so what differs between them is held in the
 * record and applied in Draw.
 */
#include "Interface/TMenuWindow.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Interface/TInterfaceDrawing.h"
#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"

namespace {

constexpr std::array<std::string_view, 7> SoundingFrames = {"256x256", "256x192", "256x32", "192x96",
                                                             "192x192", "160x32",  "128x32"};

}  // namespace

bool TMenuWindow::IsSoundingFrame(const std::string& sizeName) {
  // The whole name has to match: "256x32" sounds, "32x256" does not.
  return std::find(SoundingFrames.begin(), SoundingFrames.end(), sizeName) != SoundingFrames.end();
}

// Width and height keep their default 0, which Draw takes as a request for the texture's own size.
TMenuWindow::TMenuWindow(const std::string& recordName, const std::string& sizeName, float atX, float atY,
                         float opacity, uint32_t extraValue, uint32_t modeValue)
    : name(recordName),
      frame(GetInterfaceManager()->GetSprite(sizeName)),
      alpha(opacity),
      x(atX),
      y(atY),
      mode(modeValue),
      extra(extraValue),
      soundFlag(IsSoundingFrame(sizeName)) {}

TMenuWindow::TMenuWindow(const std::string& sizeName, float atX, float atY, float opacity, float w, float h,
                         uint32_t extraValue, uint32_t modeValue)
    : frame(GetInterfaceManager()->GetSprite(sizeName)),
      alpha(opacity),
      x(atX),
      y(atY),
      width(w),
      height(h),
      mode(modeValue),
      extra(extraValue),
      soundFlag(IsSoundingFrame(sizeName)) {}

void TMenuWindow::OnArrive() {
  if (soundFlag) GetSoundManager()->PlaySe(ArriveSe, 0, true, true);
}

void TMenuWindow::Draw() {
  if (alpha <= 0.0f) return;
  // The sprite is shared: its alpha is set before every use.
  vornSDK::DX8::CSprite::SetAlpha(*frame, LevelOf(std::min(alpha, 1.0f)));
  // Both sizes must be non-zero; 100 by 0 also falls back to the texture's size.
  if (width != 0.0f && height != 0.0f) {
    frame->Draw(x, y, width, height, nullptr, true);
  } else {
    frame->Draw(x, y, static_cast<float>(frame->texture.GetWidth()), static_cast<float>(frame->texture.GetHeight()),
                nullptr, true);
  }
}
