/*
 * Holds the shared window and paints it from its public fields, which the queued message commands
 * change between frames. Opacity, text and marks are independent of each other, so a closed window
 * still shows lines that were not cleared.
 */
#include "Event/TMessageWindow.h"

#include "Global/SharedServices.h"
#include "Interface/TInterfaceDrawing.h"
#include "dx/dx8_3d/vornText8.h"

using namespace vornSDK;

namespace {
VTL::smart_ptr<TMessageWindow> messageWindow;

constexpr float PageMarkX = 496, PageMarkY = 416, PageMarkSize = 32;
constexpr int32_t LineX = 116, LineY = 369, LineStep = 16;
constexpr int32_t NameX = 80, NameY = 303;

void DrawWhole(DX8::CSprite& sprite, float x, float y, float opacity) {
  DX8::CSprite::SetAlpha(sprite, LevelOf(opacity));
  // The sprite is drawn at its texture's own size, so the picture sets the size of the frame and
  // the plate.
  sprite.Draw(x, y, static_cast<float>(sprite.texture.GetWidth()), static_cast<float>(sprite.texture.GetHeight()));
}
}  // namespace

TMessageWindow::TMessageWindow()
    : lineSources{GameFontId, GameFontId, GameFontId, GameFontId},
      nameSource(GameFontId),
      windowFrame(MakeInterfaceSprite(FrameTexture)),
      namePlate(MakeInterfaceSprite(NamePlateTexture)),
      pageMark(MakeInterfaceSprite(PageMarkTexture)) {}

bool TMessageWindow::AppendToCurrentLine(const std::string& text) {
  // The typing commands advance the counter without a limit, so this test keeps the write inside
  // the array.
  if (lineCounter >= LineCount) return false;
  lines[lineCounter] += text;
  return true;
}

void TMessageWindow::Draw() {
  // Comparing with exactly zero works because the fade command stores 0.0 itself at the end of a
  // fade.
  if (windowOpacity != 0.0f) DrawWhole(windowFrame, FrameX, FrameY, windowOpacity);
  if (namePlateOpacity != 0.0f) DrawWhole(namePlate, PlateX, PlateY, namePlateOpacity);
  if (pageMarkShown) {
    pageMark.DrawRect(PageMarkX, PageMarkY, PageMarkSize, PageMarkSize, pageMarkFrame ? PageMarkSize : 0.0f, 0.0f,
                      PageMarkSize, PageMarkSize);
  }
  for (uint16_t i = 0; i < LineCount; ++i) {
    if (lines[i].empty()) continue;
    DX8::CText8 text(lineSources[i], lines[i]);
    // The four lines stand at y 369, 385, 401 and 417.
    text.Draw(LineX, LineY + LineStep * i, LevelOf(textOpacity), -1, nullptr, true);
  }
  if (!speakerName.empty()) {
    DX8::CText8 name(nameSource, speakerName);
    name.Draw(NameX + static_cast<int32_t>(nameOffset), NameY, LevelOf(namePlateOpacity), -1, nullptr, true);
  }
  if (cursorShown) cursor.Draw();
}

TMessageWindow* GetMessageWindow() {
  // After a release the next call makes a new, closed and empty window, so a pointer fetched
  // earlier must not be kept across it.
  if (!messageWindow) messageWindow = VTL::smart_ptr<TMessageWindow>(new TMessageWindow);
  return messageWindow.operator->();
}

void ReleaseMessageWindow() { messageWindow.reset(); }
