// The SDL2 backend: every top-level window is an SDL window made for OpenGL
// drawing; SDL's window and key events become backend events of the thread
// that owns the window.
#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <platform/codepage.h>
#include <platform/sdl_window.h>

#include "user_internal.h"

namespace platform::user {
namespace {

// Creates and drives SDL windows for the window table and turns SDL's events into backend events.
// CreateNativeWindow records each SDL window id with its window handle, and Translate uses that
// map to find the handle an event belongs to, dropping events whose id is unknown. Pump and
// WaitEvents feed Translate; Wake only ends a wait early. The map has its own mutex, and
// MakeSdlBackend must have started SDL's video part before an object is made.
class SdlBackend final : public Backend {
 public:
  // The constructing thread becomes the event thread, which IsEventThread compares against.
  SdlBackend() : eventThread_(GetCurrentThreadId()) {
    wakeEvent_ = SDL_RegisterEvents(1);
  }
  ~SdlBackend() override = default;

  const char* Name() const override { return "sdl"; }

  bool CreateNativeWindow(Window& window) override {
    int width = 0, height = 0;
    // SDL sizes a window by its client area, so the client size is passed, and the frame's left
    // and top are added to the outer position.
    ClientSize(window, width, height);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (window.style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    // WS_CAPTION is made of two bits, so the whole mask is compared; a window with WS_BORDER alone
    // stays borderless.
    if ((window.style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    const RECT frame = FrameFor(window.style, window.exStyle, false);
    SDL_Window* native = SDL_CreateWindow(Utf8FromCp932(window.text).c_str(), window.rect.left + frame.left,
                                          window.rect.top + frame.top, std::max(width, 1), std::max(height, 1), flags);
    if (!native) {
      std::fprintf(stderr, "platform: CreateWindowExA: SDL window failed: %s\n", SDL_GetError());
      return false;
    }
    window.sdlWindow = native;
    std::lock_guard<std::mutex> lock(mutex_);
    // Until this entry exists, Translate drops the window's events.
    byId_[SDL_GetWindowID(native)] = window.handle;
    return true;
  }

  void DestroyNativeWindow(Window& window) override {
    if (!window.sdlWindow) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The id can only be asked of a live window, so the entry goes before SDL_DestroyWindow.
      // Events still queued for that id then find no handle.
      byId_.erase(SDL_GetWindowID(window.sdlWindow));
    }
    SDL_DestroyWindow(window.sdlWindow);
    window.sdlWindow = nullptr;
  }

  void SetVisible(Window& window, bool visible) override {
    if (!window.sdlWindow) return;
    if (visible) SDL_ShowWindow(window.sdlWindow);
    else SDL_HideWindow(window.sdlWindow);
  }
  void Minimize(Window& window) override {
    if (window.sdlWindow) SDL_MinimizeWindow(window.sdlWindow);
  }
  void Restore(Window& window) override {
    if (window.sdlWindow) SDL_RestoreWindow(window.sdlWindow);
  }
  void Raise(Window& window) override {
    if (window.sdlWindow) SDL_RaiseWindow(window.sdlWindow);
  }
  void ShowPointer(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
  void SetTitle(Window& window, const std::string& cp932) override {
    if (window.sdlWindow) SDL_SetWindowTitle(window.sdlWindow, Utf8FromCp932(cp932).c_str());
  }
  void SetBounds(Window& window, int x, int y, int width, int height) override {
    if (!window.sdlWindow) return;
    SDL_SetWindowPosition(window.sdlWindow, x, y);
    // SDL_SetWindowSize refuses sizes below 1, so an empty client area becomes one pixel wide or
    // high.
    SDL_SetWindowSize(window.sdlWindow, std::max(width, 1), std::max(height, 1));
  }

  void Pump() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
  }

  void WaitEvents(int ms) override {
    SDL_Event event;
    // Handles at most one event; others that are waiting stay queued for Pump.
    if (SDL_WaitEventTimeout(&event, ms)) Translate(event);
  }

  void Wake() override {
    SDL_Event event{};
    // Translate has no case for this type, so the event does nothing but make SDL_WaitEventTimeout
    // return.
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
  }

  bool IsEventThread() const override { return GetCurrentThreadId() == eventThread_; }

  SIZE ScreenSize() const override {
    SDL_DisplayMode mode;
    // Without a readable desktop mode, callers still get a usable non-zero size.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return SIZE{640, 480};
    return SIZE{mode.w, mode.h};
  }

 private:
  HWND HandleOf(Uint32 id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  }

  void Translate(const SDL_Event& event) {
    BackendEvent out;
    if (event.type == SDL_WINDOWEVENT) {
      out.window = HandleOf(event.window.windowID);
      if (!out.window) return;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = BackendEvent::kActivate; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = BackendEvent::kDeactivate; break;
        case SDL_WINDOWEVENT_MINIMIZED: out.kind = BackendEvent::kMinimize; break;
        case SDL_WINDOWEVENT_RESTORED: out.kind = BackendEvent::kRestore; break;
        case SDL_WINDOWEVENT_MAXIMIZED: out.kind = BackendEvent::kMaximize; break;
        // SIZE_CHANGED also follows a size set through SDL_SetWindowSize, so resizes by the
        // program are reported as well as those by the user.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.kind = BackendEvent::kResize;
          out.width = event.window.data1;
          out.height = event.window.data2;
          break;
        case SDL_WINDOWEVENT_MOVED:
          out.kind = BackendEvent::kMove;
          out.x = event.window.data1;
          out.y = event.window.data2;
          break;
        case SDL_WINDOWEVENT_CLOSE: out.kind = BackendEvent::kCloseButton; break;
        default: return;
      }
      PostBackendEvent(out);
      return;
    }
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
      out.window = HandleOf(event.key.windowID);
      if (!out.window) return;
      const KeyInfo key = KeyFromScancode(event.key.keysym.scancode);
      // Keys without a virtual key code are dropped, since the event would have nothing to name
      // them by.
      if (!key.virtualKey) return;
      out.kind = BackendEvent::kKey;
      out.virtualKey = key.virtualKey;
      out.sidedKey = key.sidedKey;
      out.scanCode = key.scanCode;
      out.extended = key.extended;
      out.down = event.type == SDL_KEYDOWN;
      out.repeat = event.key.repeat != 0;
      PostBackendEvent(out);
    }
  }

  DWORD eventThread_;
  Uint32 wakeEvent_ = 0;
  std::mutex mutex_;
  // SDL window id to window handle, guarded by mutex_.
  std::unordered_map<Uint32, HWND> byId_;
};

// Xlib's own handler calls exit() from inside whatever call found the server
// gone: exit-time destructors then tear down objects the interrupted frame and
// the other threads still use. With nothing left to draw to, end at once.
int OnDisplayLost(Display*) {
  std::fputs("platform: the display connection was lost; the program ends\n", stderr);
  // _Exit need not flush buffered output, so every open output stream is flushed first.
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  // Hints are set before SDL starts. With its signal handlers, SDL would turn SIGINT and SIGTERM
  // into a quit event, which Translate ignores, and the process would keep running.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "platform: window backend: SDL video: %s\n", SDL_GetError());
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // The driver is known only after SDL has started, and the Xlib handler applies only when that
  // driver is X11.
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(&OnDisplayLost);
  return std::make_unique<SdlBackend>();
}

}  // namespace platform::user

// Gives null for an unknown handle. The window stays owned by the backend, and the pointer is of
// no use after DestroyNativeWindow.
SDL_Window* platform::SdlWindowOf(HWND window) {
  auto entry = platform::user::LookupWindow(window);
  if (!entry) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(platform::user::GetState().mutex);
  return entry->sdlWindow;
}
