// Message boxes behind MessageBoxA. One backend answers at a time:
//  - SDL: SDL2's message box (needs a display);
//  - log: writes the box to stderr as UTF-8 and answers the default button
//    (IDOK for MB_OK, else the style's first button: IDOK, IDABORT, IDYES or
//    IDRETRY; MB_DEFBUTTON2/3 pick the second or third button);
//  - scripted (tests): answers queued replies and records every box.
// The first box chooses: VORN_MESSAGEBOX=sdl|log, else SDL when DISPLAY or
// WAYLAND_DISPLAY is set, else log. SDL failing to show a box falls back to log.
// The SDL and log boxes write the paths a text names as the desktop writes
// them (DesktopFormOfMessage); the scripted ones keep the text as given.
#pragma once

#include <windows.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class MessageBoxBackend {
 public:
  virtual ~MessageBoxBackend() = default;
  // Texts in code page 932. Answers the pressed button (IDOK, IDCANCEL, ...),
  // or 0 with the last error set when no box could be shown.
  virtual int Show(HWND owner, const char* text, const char* caption, UINT style) = 0;
};

// The button a box answers when nobody presses one (see above).
int DefaultMessageBoxAnswer(UINT style);

std::shared_ptr<MessageBoxBackend> MakeSdlMessageBoxBackend();
std::shared_ptr<MessageBoxBackend> MakeLogMessageBoxBackend();
// The backend the environment asks for (see above).
std::shared_ptr<MessageBoxBackend> MakeDefaultMessageBoxBackend();

// The backend in use, chosen from the environment on first use.
std::shared_ptr<MessageBoxBackend> CurrentMessageBoxBackend();
// Installs a backend (null: choose from the environment again) and answers the
// previous one.
std::shared_ptr<MessageBoxBackend> SetMessageBoxBackend(std::shared_ptr<MessageBoxBackend> backend);

// Answers queued replies in order; with none queued, the default button.
class ScriptedMessageBoxBackend : public MessageBoxBackend {
 public:
  struct Box {
    HWND owner;
    std::string text;     // code page 932, as given
    std::string caption;  // code page 932, as given
    UINT style;
    int answer;
  };

  void QueueAnswer(int answer);
  std::vector<Box> Boxes() const;
  size_t PendingAnswers() const;

  int Show(HWND owner, const char* text, const char* caption, UINT style) override;

 private:
  mutable std::mutex lock_;
  std::deque<int> answers_;
  std::vector<Box> boxes_;
};

}  // namespace platform
