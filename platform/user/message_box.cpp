// MessageBoxA and the choice of its backend.
#include <windows.h>

#include <platform/message_box.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "message_box_buttons.h"

namespace platform {
namespace {

// The backend is null until a box is first shown or a backend is set; the lock guards the pointer,
// not the showing of a box.
struct Current {
  std::mutex lock;
  std::shared_ptr<MessageBoxBackend> backend;
};

Current& State() {
  static Current* state = new Current;  // boxes may be shown during exit
  return *state;
}

}  // namespace

int DefaultMessageBoxAnswer(UINT style) {
  const auto buttons = MessageBoxButtons(style);
  if (buttons.empty()) return 0;
  // The default button's index sits in bits 8 to 11: MB_YESNO with MB_DEFBUTTON2 (0x100) gives 1
  // and so IDNO. An index past the last button falls back to the first.
  const UINT which = (style & MB_DEFMASK) >> 8;
  return buttons[which < buttons.size() ? which : 0].id;
}

std::shared_ptr<MessageBoxBackend> MakeDefaultMessageBoxBackend() {
  const char* choice = std::getenv("VORN_MESSAGEBOX");
  // An explicit choice wins over the display check; any other value is passed over.
  if (choice && std::strcmp(choice, "log") == 0) return MakeLogMessageBoxBackend();
  if (choice && std::strcmp(choice, "sdl") == 0) return MakeSdlMessageBoxBackend();
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  if ((display && *display) || (wayland && *wayland)) return MakeSdlMessageBoxBackend();
  return MakeLogMessageBoxBackend();
}

// Creates the backend under the lock, so threads racing here share one. The returned pointer keeps
// it alive if it is replaced while its box is open.
std::shared_ptr<MessageBoxBackend> CurrentMessageBoxBackend() {
  auto& state = State();
  std::lock_guard guard(state.lock);
  if (!state.backend) state.backend = MakeDefaultMessageBoxBackend();
  return state.backend;
}

// Hands back the former backend, which may be null, so a caller can restore it. Setting null makes
// the next box build the default again.
std::shared_ptr<MessageBoxBackend> SetMessageBoxBackend(std::shared_ptr<MessageBoxBackend> backend) {
  auto& state = State();
  std::lock_guard guard(state.lock);
  auto previous = std::move(state.backend);
  state.backend = std::move(backend);
  return previous;
}

}  // namespace platform

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (platform::MessageBoxButtons(type).empty()) {
    SetLastError(ERROR_INVALID_MSGBOX_STYLE);
    return 0;
  }
  // A box without a caption is titled "エラー", as on a Japanese system.
  return platform::CurrentMessageBoxBackend()->Show(owner, text ? text : "", caption ? caption : "エラー", type);
}
