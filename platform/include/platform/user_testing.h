// Test hooks of the user layer: choose the window backend, and play the part
// of the display, the keyboard, the game pads and the user of a dialog.
// What they inject takes the same road as real events: it becomes messages
// on the thread that owns the window when that thread next peeks, gets or
// waits.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <platform/dialogs.h>

namespace platform::testing {

// "headless" or "sdl"; false once a window exists (the backend is fixed then)
// or when SDL video cannot start.
bool SelectWindowBackend(const std::string& name);
// The name of the backend in use ("headless" or "sdl"); choosing it if needed.
std::string WindowBackendName();
void SetScreenSize(int width, int height);  // headless backend

// The display's part: focus gained or lost, minimise and restore buttons,
// the close button, a window resized by the user.
void SimulateActivate(HWND window, bool active);
void SimulateMinimize(HWND window);
void SimulateRestore(HWND window);
void SimulateCloseButton(HWND window);
void SimulateResize(HWND window, int clientWidth, int clientHeight);
// A key pressed or released in the window: the key state changes and
// WM_KEYDOWN / WM_KEYUP (WM_SYSKEYDOWN / WM_SYSKEYUP with Alt) are posted.
void SimulateKey(HWND window, int virtualKey, bool down);
// Sets a key's state without any message (as if pressed in another window).
void SetKeyState(int virtualKey, bool down);
// Releases every key.
void ResetKeyboard();
// The virtual key of an SDL scancode (by key position), 0 when unmapped.
int VirtualKeyOfScancode(int sdlScancode);

// Game pads of the headless backend (ids 0 to 15).
struct PadState {
  DWORD x = 32768, y = 32768, z = 32768, r = 32768;
  DWORD buttons = 0;  // bit n: button n + 1
  DWORD pov = 0xFFFF;
  std::string name = "Test Pad";
  UINT axes = 2;
  UINT buttonCount = 12;
  bool hasPov = false;
};
void SetPad(UINT id, const PadState& state);
void RemovePad(UINT id);

// A dialog backend that plays the user: after WM_INITDIALOG it sends the
// steps to the dialog in order (a WM_COMMAND whose low word names an item
// gets that item's window as lParam), and it keeps what the dialog showed.
struct DialogStep {
  UINT message = WM_COMMAND;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
class ScriptedDialog : public DialogBackend {
 public:
  explicit ScriptedDialog(std::vector<DialogStep> steps) : steps_(std::move(steps)) {}
  bool Open(HWND dialog, WORD templateId, const DialogTemplate& dialogTemplate) override;
  void Initialized(HWND dialog) override;
  void Changed(HWND dialog, HWND window) override;
  void Close(HWND dialog) override;
  void Pump() override;

  // What the dialog showed, as it stood when it closed (or now, while open).
  struct Seen {
    WORD templateId = 0;
    bool opened = false;
    bool closed = false;
    std::string caption;
    std::map<int, std::string> itemTexts;
    std::map<int, bool> itemEnabled;
    bool shown = false;  // the dialog was visible at some time
  };
  const Seen& seen() const { return seen_; }
  // Answers false from Open, to test a backend that cannot show the dialog.
  void FailOpen() { failOpen_ = true; }

 private:
  void Capture(HWND dialog);
  std::vector<DialogStep> steps_;
  size_t next_ = 0;
  HWND dialog_ = nullptr;
  bool failOpen_ = false;
  Seen seen_;
};
// Installs a scripted dialog for one template id (0: every template).
std::shared_ptr<ScriptedDialog> ScriptDialog(WORD templateId, std::vector<DialogStep> steps);

}  // namespace platform::testing
