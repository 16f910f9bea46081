// Shared state of the user layer: the window table, the per-thread message
// queues, the display backend and the events it produces. Private to
// platform/user.
#pragma once

#include <windows.h>
#include <platform/not_supported.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Window;

namespace platform {
class DialogBackend;
struct DialogTemplate;
}

namespace platform::user {

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH brush = nullptr;
  LPCSTR menuName = nullptr;
  bool system = false;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // top-level windows (dialogs)
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;
  std::map<std::string, HANDLE> props;
  std::string text;
  RECT rect{};  // outer rectangle: screen coordinates, or the parent's client coordinates
  bool visible = false;
  bool iconic = false;
  bool maximized = false;
  bool destroying = false;
  DWORD threadId = 0;
  uint64_t order = 0;  // creation order

  // Dialogs.
  bool dialog = false;
  bool modal = false;
  bool dialogEnded = false;
  INT_PTR dialogResult = 0;
  LONG_PTR dialogProc = 0;
  LONG_PTR dialogMsgResult = 0;
  LONG_PTR dialogUser = 0;
  std::shared_ptr<DialogBackend> dialogBackend;

  // A top-level window of another process (found in the window registry).
  bool remote = false;
  DWORD remoteProcessId = 0;
  DWORD remoteThreadId = 0;
  uint64_t remoteHandle = 0;

  // Display backend.
  SDL_Window* sdlWindow = nullptr;

  bool TopLevel() const { return (style & WS_CHILD) == 0; }
};

// One event of the display backend (or of the test API), turned into messages
// on the thread that owns the window.
struct BackendEvent {
  enum Kind {
    kActivate,
    kDeactivate,
    kMinimize,
    kRestore,
    kMaximize,
    kResize,
    kMove,
    kCloseButton,
    kKey,
    kShowRequest,   // from another process
    kRaiseRequest,  // from another process
  };
  Kind kind = kActivate;
  HWND window = nullptr;
  int virtualKey = 0;
  int sidedKey = 0;
  int scanCode = 0;
  bool extended = false;
  bool down = false;
  bool repeat = false;
  int x = 0, y = 0, width = 0, height = 0;
  int showCommand = 0;
};

struct SentMessage;

struct ThreadQueue {
  DWORD threadId = 0;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<BackendEvent> events;
  bool quit = false;
  int quitCode = 0;
  bool alive = true;
  uint64_t wakes = 0;  // counts deliveries, so that a wait can tell something arrived
};

struct SentMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<ThreadQueue> sender;
};

// The display backend: real windows and their events, or none at all.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  virtual bool CreateNativeWindow(Window& window) = 0;
  virtual void DestroyNativeWindow(Window& window) = 0;
  virtual void SetVisible(Window& window, bool visible) = 0;
  virtual void Minimize(Window& window) = 0;
  virtual void Restore(Window& window) = 0;
  virtual void Raise(Window& window) = 0;
  virtual void SetTitle(Window& window, const std::string& cp932) = 0;
  virtual void SetBounds(Window& window, int x, int y, int clientWidth, int clientHeight) = 0;
  // Collects the backend's pending events into the owners' queues. Only the
  // thread that set the backend up reads its events.
  virtual void Pump() = 0;
  // Blocks the event thread until the backend has events or ms passed.
  virtual void WaitEvents(int ms) = 0;
  // Wakes a WaitEvents of the event thread.
  virtual void Wake() = 0;
  virtual bool IsEventThread() const = 0;
  virtual SIZE ScreenSize() const = 0;
  // Shows or hides the mouse pointer over the backend's windows.
  virtual void ShowPointer(bool visible) { (void)visible; }
};

// An interrupt (Ctrl-C, SIGTERM) waiting to close the windows: answers it once.
bool TakeInterrupt();
// WM_CLOSE to every top-level window of the calling thread.
void PostCloseToThreadWindows();

std::unique_ptr<Backend> MakeHeadlessBackend();
// Null (with the reason in the log) when SDL video cannot start.
std::unique_ptr<Backend> MakeSdlBackend();

// The process-wide state. Built on first use and never destroyed, so that the
// listener thread and late static destructors can still reach it.
struct State {
  std::recursive_mutex mutex;  // windows, classes, activation
  std::unordered_map<HWND, std::shared_ptr<Window>> windows;
  std::map<std::string, std::shared_ptr<WindowClass>> classes;  // by lower-case name
  ATOM nextAtom = 0xC000;
  uintptr_t nextHandle = 0x10010;
  uint64_t nextOrder = 1;
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND desktop = nullptr;
  // Proxy handles of other processes' windows, by (process id, their handle).
  std::map<std::pair<DWORD, uint64_t>, HWND> remoteProxies;

  std::mutex queuesMutex;
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;

  std::mutex backendMutex;
  std::unique_ptr<Backend> backend;
  std::string forcedBackend;
  SIZE headlessScreen{1024, 768};
};

State& GetState();
Backend& GetBackend();
// True once some window has been made (the backend can no longer change).
bool BackendChosen();

std::shared_ptr<Window> LookupWindow(HWND handle);
std::shared_ptr<WindowClass> FindClass(LPCSTR name);
std::shared_ptr<ThreadQueue> CurrentQueue();
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId);
// Adds an event for the thread that owns the window and wakes that thread.
void PostBackendEvent(const BackendEvent& event);
void WakeQueue(ThreadQueue& queue);

// Activation: messages go to the windows involved (sent, in order).
void ActivateWindow(HWND window);
// Applies one backend event on the owner's thread.
void ApplyBackendEvent(const BackendEvent& event);

// Keyboard state, updated as key events become messages.
void SetKeyDown(int virtualKey, bool down);
bool IsKeyDown(int virtualKey);
struct KeyInfo {
  int virtualKey = 0;
  int scanCode = 0;
  bool extended = false;
  int sidedKey = 0;  // VK_LSHIFT ... VK_RMENU for the modifier keys
};
// Position-based mapping from an SDL scancode; virtualKey 0 when unmapped.
KeyInfo KeyFromScancode(int scancode);
// The scan code and extended flag of a virtual key (for injected keys).
KeyInfo KeyFromVirtualKey(int virtualKey);

// The non-client frame of a style, as AdjustWindowRectEx widens it.
RECT FrameFor(DWORD style, DWORD exStyle, bool menu);
void ClientSize(const Window& window, int& width, int& height);

// Cross-process window registry.
void PublishWindow(const Window& window);
void WithdrawWindow(HWND handle);
// Appends the live top-level windows of the user's other processes as proxy
// handles.
void AppendRemoteWindows(std::vector<HWND>& out);
bool RemoteWindowAlive(const Window& proxy);
bool SendRemoteRequest(const Window& proxy, const char* verb, int argument);

// Dialogs: called by the pump so that dialog backends can turn user actions
// into messages.
void PumpDialogBackends();
bool AnyDialogBackendOpen();
void NotifyDialogChanged(HWND window);
void CloseDialogBackend(Window& window);

using ::platform::LogNotSupported;

inline std::string Lower(std::string text) {
  for (auto& c : text) c = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
  return text;
}

}  // namespace platform::user

namespace platform::user {
// Creates a window of a class; prepare runs on the new record before the
// creation messages (dialogs set their fields there).
HWND CreateWindowWith(DWORD exStyle, const std::shared_ptr<WindowClass>& windowClass, LPCSTR className,
                      LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
                      HMENU menu, HINSTANCE instance, LPVOID param,
                      const std::function<void(Window&)>& prepare);
// The windows whose parent is the given one, oldest first.
std::vector<HWND> ChildrenOf(HWND parent);
}  // namespace platform::user
