// Message boxes without a display: the box is written to stderr (UTF-8) and
// answers its default button, so a run without a screen goes on. The paths
// it names are written as the desktop writes them.
#include <platform/codepage.h>
#include <platform/desktop_paths.h>
#include <platform/message_box.h>

#include <cstdio>
#include <string>

#include "message_box_buttons.h"

namespace platform {
namespace {

class LogMessageBoxBackend : public MessageBoxBackend {
 public:
  int Show(HWND, const char* text, const char* caption, UINT style) override {
    const int answer = DefaultMessageBoxAnswer(style);
    std::string buttons;
    const char* chosen = "";
    for (const auto& button : MessageBoxButtons(style)) {
      if (!buttons.empty()) buttons += " / ";
      buttons += button.utf8Label;
      if (button.id == answer) chosen = button.utf8Label;
    }
    std::fprintf(stderr, "platform: message box [%s] %s (%s) -> %s\n", Utf8FromCp932(caption).c_str(),
                 Utf8FromCp932(DesktopFormOfMessage(text)).c_str(), buttons.c_str(), chosen);
    std::fflush(stderr);
    return answer;
  }
};

}  // namespace

std::shared_ptr<MessageBoxBackend> MakeLogMessageBoxBackend() { return std::make_shared<LogMessageBoxBackend>(); }

}  // namespace platform
