// The test hooks of <platform/user_testing.h>.
#include <platform/user_testing.h>

#include <cstring>

#include "user_internal.h"

namespace platform::testing {

using namespace platform::user;

// Lets tests choose the backend, feed it user actions and play scripted dialogs. Simulated window
// and key actions become backend events in the owning thread's queue, so they take effect once
// that thread handles them. A scripted dialog posts its steps as messages and records what the
// dialog showed at each capture. The backend can be swapped only while no local window but the
// desktop exists.
bool SelectWindowBackend(const std::string& name) {
  State& state = GetState();
  {
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    for (auto& [handle, window] : state.windows)
      if (!window->remote && handle != state.desktop) return false;
  }
  // Built before the old one is replaced, so an unknown name or a failed SDL start leaves the
  // current backend in place.
  std::unique_ptr<Backend> chosen;
  if (name == "headless") chosen = MakeHeadlessBackend();
  else if (name == "sdl") chosen = MakeSdlBackend();
  if (!chosen) return false;
  std::lock_guard<std::mutex> lock(state.backendMutex);
  state.forcedBackend = name;
  state.backend = std::move(chosen);
  return true;
}

std::string WindowBackendName() { return GetBackend().Name(); }

// Sets the headless size only and posts no event.
void SetScreenSize(int width, int height) {
  State& state = GetState();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  state.headlessScreen = SIZE{width, height};
}

namespace {
void Post(BackendEvent::Kind kind, HWND window) {
  BackendEvent event;
  event.kind = kind;
  event.window = window;
  PostBackendEvent(event);
}
}  // namespace

void SimulateActivate(HWND window, bool active) {
  Post(active ? BackendEvent::kActivate : BackendEvent::kDeactivate, window);
}
void SimulateMinimize(HWND window) { Post(BackendEvent::kMinimize, window); }
void SimulateRestore(HWND window) { Post(BackendEvent::kRestore, window); }
void SimulateCloseButton(HWND window) { Post(BackendEvent::kCloseButton, window); }

void SimulateResize(HWND window, int clientWidth, int clientHeight) {
  BackendEvent event;
  event.kind = BackendEvent::kResize;
  event.window = window;
  event.width = clientWidth;
  event.height = clientHeight;
  PostBackendEvent(event);
}

void SimulateKey(HWND window, int virtualKey, bool down) {
  // Supplies the scan code and extended flag that a real key press would carry.
  const KeyInfo key = KeyFromVirtualKey(virtualKey);
  BackendEvent event;
  event.kind = BackendEvent::kKey;
  event.window = window;
  event.virtualKey = virtualKey;
  event.scanCode = key.scanCode;
  event.extended = key.extended;
  event.down = down;
  PostBackendEvent(event);
}

void SetKeyState(int virtualKey, bool down) { SetKeyDown(virtualKey, down); }

void ResetKeyboard() {
  for (int key = 1; key < 256; ++key) SetKeyDown(key, false);
}

int VirtualKeyOfScancode(int sdlScancode) { return KeyFromScancode(sdlScancode).virtualKey; }

bool ScriptedDialog::Open(HWND dialog, WORD templateId, const DialogTemplate&) {
  // A refused opening leaves the record of the previous one untouched.
  if (failOpen_) return false;
  dialog_ = dialog;
  seen_ = Seen{};
  seen_.templateId = templateId;
  seen_.opened = true;
  // Rewinds the script, so a dialog opened again plays it from the first step.
  next_ = 0;
  return true;
}

void ScriptedDialog::Initialized(HWND dialog) { Capture(dialog); }

void ScriptedDialog::Changed(HWND dialog, HWND) { Capture(dialog); }

void ScriptedDialog::Close(HWND dialog) {
  // Captured first, while the dialog's controls can still be read.
  Capture(dialog);
  seen_.closed = true;
  dialog_ = nullptr;
}

// One step per pump turn, as a user would act between redraws.
void ScriptedDialog::Pump() {
  if (!dialog_ || next_ >= steps_.size()) return;
  // Works on a copy, so the control handle filled in below does not stay in the script; a later
  // opening looks up its own.
  DialogStep step = steps_[next_++];
  // A command without a control handle gets the one whose id is in the low word of wParam, as a
  // real control's notification would.
  if (step.message == WM_COMMAND && step.lParam == 0) {
    if (HWND item = GetDlgItem(dialog_, LOWORD(step.wParam))) step.lParam = reinterpret_cast<LPARAM>(item);
  }
  PostMessageA(dialog_, step.message, step.wParam, step.lParam);
}

void ScriptedDialog::Capture(HWND dialog) {
  char text[1024];
  GetWindowTextA(dialog, text, sizeof text);
  seen_.caption = text;
  // Stays true once seen, even if the dialog is hidden later.
  if (IsWindowVisible(dialog)) seen_.shown = true;
  for (HWND child : ChildrenOf(dialog)) {
    const int id = GetDlgCtrlID(child);
    GetWindowTextA(child, text, sizeof text);
    // Keyed by control id, so among controls sharing an id the newest one's text remains, as
    // children come oldest first.
    seen_.itemTexts[id] = text;
    seen_.itemEnabled[id] = IsWindowEnabled(child) != FALSE;
  }
}

std::shared_ptr<ScriptedDialog> ScriptDialog(WORD templateId, std::vector<DialogStep> steps) {
  auto backend = std::make_shared<ScriptedDialog>(std::move(steps));
  SetDialogBackend(templateId, backend);
  return backend;
}

}  // namespace platform::testing
