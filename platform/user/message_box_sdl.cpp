// Message boxes on a display, through SDL2. The box is modal to the calling
// thread; texts are converted to UTF-8 for SDL, the paths they name written
// as the desktop writes them.
#include <SDL.h>

#include <platform/codepage.h>
#include <platform/desktop_paths.h>
#include <platform/message_box.h>

#include <cstdio>
#include <string>
#include <vector>

#include "message_box_buttons.h"

namespace platform {
namespace {

Uint32 IconFlags(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    case MB_ICONQUESTION:
    case MB_ICONASTERISK: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
  }
}

class SdlMessageBoxBackend : public MessageBoxBackend {
 public:
  int Show(HWND owner, const char* text, const char* caption, UINT style) override {
    const auto buttons = MessageBoxButtons(style);
    const int defaultAnswer = DefaultMessageBoxAnswer(style);
    const int closedAnswer = ClosedMessageBoxAnswer(style);
    std::vector<SDL_MessageBoxButtonData> data;
    for (const auto& button : buttons) {
      Uint32 flags = 0;
      if (button.id == defaultAnswer) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      if (button.id == closedAnswer) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      data.push_back(SDL_MessageBoxButtonData{flags, button.id, button.utf8Label});
    }
    const std::string utf8Text = Utf8FromCp932(DesktopFormOfMessage(text));
    const std::string utf8Caption = Utf8FromCp932(caption);
    SDL_MessageBoxData box{};
    box.flags = IconFlags(style) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;
    box.title = utf8Caption.c_str();
    box.message = utf8Text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
      std::fprintf(stderr, "platform: MessageBoxA: SDL cannot show the box (%s); writing it to the log\n",
                   SDL_GetError());
      return MakeLogMessageBoxBackend()->Show(owner, text, caption, style);
    }
    if (pressed < 0) {
      // Closed by the window manager: Cancel where there is one, as Windows.
      return closedAnswer != 0 ? closedAnswer : defaultAnswer;
    }
    return pressed;
  }
};

}  // namespace

std::shared_ptr<MessageBoxBackend> MakeSdlMessageBoxBackend() { return std::make_shared<SdlMessageBoxBackend>(); }

}  // namespace platform
