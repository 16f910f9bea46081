// Windows: creation and destruction, slots, properties, texts, placement,
// visibility, activation and enumeration.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "user_internal.h"

namespace platform::user {
namespace {

// Implements the window calls on top of the shared State, whose recursive mutex guards the handle
// map, the active and focus handles and the window fields. Functions typically look a window up,
// change its fields under the lock, release it, and only then send messages or call the backend,
// so window procedures do not run while the lock is held. CreateWindowWith registers a window and
// publishes it; DestroyWindow undoes this in reverse. Proxies for other processes' windows sit in
// the same map, marked remote, and are refused, answered from stored data or forwarded through the
// registry.
std::recursive_mutex& Mutex() { return GetState().mutex; }

// Dialogs and proxies are top-level too but have no native window driven from here, so each
// backend call on a window's bounds, visibility or stacking is guarded by this test.
bool IsNative(const Window& window) { return window.TopLevel() && !window.dialog && !window.remote && window.sdlWindow; }

// The backend is given the client area, while rect holds the outer frame. An outer rect at (100,
// 50) of 640 by 480 with a frame of 4, top 23, becomes (104, 73) and 632 by 453.
void SetClassBackendBounds(Window& window) {
  int width = 0, height = 0;
  ClientSize(window, width, height);
  const RECT frame = FrameFor(window.style, window.exStyle, false);
  GetBackend().SetBounds(window, window.rect.left + frame.left, window.rect.top + frame.top, width, height);
}

LPARAM ClientSizeParam(const Window& window) {
  int width = 0, height = 0;
  ClientSize(window, width, height);
  return MAKELPARAM(width, height);
}

// Sends WM_SIZE with the window's state and client size.
void SendSize(HWND handle) {
  auto window = LookupWindow(handle);
  if (!window) return;
  WPARAM kind;
  LPARAM size;
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    // Minimized outranks maximized, and a minimized window reports size 0. Both values are read
    // under one lock so they belong together.
    kind = window->iconic ? SIZE_MINIMIZED : window->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    size = window->iconic ? 0 : ClientSizeParam(*window);
  }
  SendMessageA(handle, WM_SIZE, kind, size);
}

}  // namespace

// Returns four edge thicknesses in a RECT, not coordinates. Callers subtract them from the outer
// size or add left and top to find the client origin.
RECT FrameFor(DWORD style, DWORD exStyle, bool menu) {
  int border = 0;
  // The tests go from thickest to thinnest and the first match wins. WS_CAPTION consists of two
  // bits, one of them WS_BORDER, so it has to be compared as a whole mask; a plain bit test would
  // take a simple border for a caption.
  if (style & WS_THICKFRAME) {
    border = 4;
  } else if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    border = 3;
  } else if (style & WS_BORDER) {
    border = 1;
  }
  if (exStyle & WS_EX_CLIENTEDGE) border += 2;
  int top = border;
  // The caption adds to the top edge only. A sizing frame with a caption gives 4 at the sides and
  // 4 + 19 = 23 on top; with WS_EX_CLIENTEDGE that becomes 6 and 25.
  if ((style & WS_CAPTION) == WS_CAPTION) top += (exStyle & WS_EX_TOOLWINDOW) ? 15 : 19;
  if (menu) top += 19;
  return RECT{border, top, border, border};
}

// Clamped at zero, so a window smaller than its frame has an empty client area instead of a
// negative one.
void ClientSize(const Window& window, int& width, int& height) {
  const RECT frame = FrameFor(window.style, window.exStyle, false);
  width = std::max<LONG>(0, (window.rect.right - window.rect.left) - frame.left - frame.right);
  height = std::max<LONG>(0, (window.rect.bottom - window.rect.top) - frame.top - frame.bottom);
}

// Returns a copy of the direct children in creation order. Because it is a copy, DestroyWindow can
// destroy children while looping over it.
std::vector<HWND> ChildrenOf(HWND parent) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  std::vector<std::pair<uint64_t, HWND>> found;
  for (auto& [handle, window] : GetState().windows)
    if (!window->TopLevel() && window->parent == parent) found.emplace_back(window->order, handle);
  std::sort(found.begin(), found.end());
  std::vector<HWND> out;
  for (auto& [order, handle] : found) out.push_back(handle);
  return out;
}

// Switches the active window and the focus, then tells both sides. The state changes before the
// first message, so a handler that asks for the active window already sees the new one, and a
// nested call for the same window returns at once. Passing nullptr deactivates without a
// successor.
void ActivateWindow(HWND next) {
  State& state = GetState();
  HWND previous;
  bool previousIconic = false;
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    previous = state.active;
    if (previous == next) return;
    // Read now because WM_ACTIVATE carries the minimized flag of the old window in its high word.
    if (auto old = LookupWindow(previous)) previousIconic = old->iconic;
    state.active = next;
    state.focus = next;
  }
  // The old handle may no longer exist; its messages are then left out.
  if (previous && IsWindow(previous)) {
    SendMessageA(previous, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, previousIconic ? 1 : 0),
                 reinterpret_cast<LPARAM>(next));
    // WM_ACTIVATEAPP is sent only when the program as a whole loses or gains activation, which
    // means there is no next window here or no previous one below.
    if (!next) SendMessageA(previous, WM_ACTIVATEAPP, FALSE, 0);
    SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
  }
  if (next) {
    if (!previous) SendMessageA(next, WM_ACTIVATEAPP, TRUE, 0);
    SendMessageA(next, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(next, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    SendMessageA(next, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
}

// The common creation path. The prepare callback, which may be empty, runs before the window
// enters the map, so it can fill in fields before other code can look the window up. Returns
// nullptr and sets the last error when the class procedure refuses the window or the backend
// fails.
HWND CreateWindowWith(DWORD exStyle, const std::shared_ptr<WindowClass>& windowClass, LPCSTR className,
                      LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
                      HMENU menu, HINSTANCE instance, LPVOID param,
                      const std::function<void(Window&)>& prepare) {
  State& state = GetState();
  // A child needs a live parent; a top-level window takes the same argument as its owner, and that
  // one is not checked.
  if ((style & WS_CHILD) && !LookupWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A default x also overrides y, and a default width overrides the height, whatever the caller
  // passed for them.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = 640;
    height = 480;
  }
  auto window = std::make_shared<Window>();
  window->windowClass = windowClass;
  window->proc = windowClass->proc;
  // Visibility lives in window->visible, not in the style. The window starts hidden, and the
  // ShowWindow call at the end makes the change with its messages.
  window->style = style & ~static_cast<DWORD>(WS_VISIBLE);
  window->exStyle = exStyle;
  if (style & WS_CHILD) {
    window->parent = parent;
    // For a child the menu argument carries its numeric id.
    window->id = reinterpret_cast<LONG_PTR>(menu);
  } else {
    window->owner = parent;
  }
  window->instance = instance;
  // The additional LONG_PTR is padding: the slot functions copy a whole LONG_PTR even when only a
  // LONG fits at the index, and the padding keeps that copy inside the buffer.
  window->extra.assign(static_cast<size_t>(windowClass->windowExtra) + sizeof(LONG_PTR), 0);
  window->rect = RECT{x, y, x + width, y + height};
  window->threadId = GetCurrentThreadId();
  CurrentQueue();
  if (prepare) prepare(*window);
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    window->handle = reinterpret_cast<HWND>(state.nextHandle);
    state.nextHandle += 4;
    window->order = state.nextOrder++;
    // The window must be in the map before the first message below, since messages are addressed
    // by handle.
    state.windows[window->handle] = window;
  }
  const HWND handle = window->handle;
  if (window->TopLevel() && !window->dialog) {
    if (!GetBackend().CreateNativeWindow(*window)) {
      std::lock_guard<std::recursive_mutex> lock(Mutex());
      state.windows.erase(handle);
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    if (windowName) GetBackend().SetTitle(*window, windowName);
  }

  // The fields run in nearly the reverse order of the parameters. The style passed is the caller's
  // original one, with WS_VISIBLE still in it.
  CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  // A zero result refuses the window before WM_CREATE was sent, so it is answered with
  // WM_NCDESTROY alone and no WM_DESTROY.
  if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    if (IsNative(*window)) GetBackend().DestroyNativeWindow(*window);
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    state.windows.erase(handle);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // By now the window counts as created, so a result of -1 goes through the full DestroyWindow
  // sequence. The error is set afterwards because that sequence may overwrite it.
  if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;  // destroyed while being created
  // Published only after both creation messages succeeded, so other processes do not find a window
  // that is then refused.
  if (window->TopLevel()) PublishWindow(*window);
  // Children are shown without activation; a top-level window becomes active.
  if (style & WS_VISIBLE) ShowWindow(handle, window->TopLevel() ? SW_SHOW : SW_SHOWNA);
  return handle;
}

}  // namespace platform::user

using namespace platform::user;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  auto windowClass = FindClass(className);
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  return CreateWindowWith(exStyle, windowClass, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param, nullptr);
}

// Tears a window down in a fixed order: owned windows, hiding, deactivation, WM_DESTROY, children,
// WM_NCDESTROY, then the registry entry, the native window and the map entry. The handle stays in
// the map until the end so handlers can still use it, and the local shared pointer keeps the
// object alive after the erase.
BOOL WINAPI DestroyWindow(HWND handle) {
  auto window = LookupWindow(handle);
  State& state = GetState();
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    // Proxies and the desktop exist but may not be destroyed, which gives access denied; an
    // unknown handle gives the invalid handle error.
    if (!window || window->remote || handle == state.desktop) {
      SetLastError(window ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (window->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A handler may call DestroyWindow on the same window again. The nested call reports success
    // and leaves the work to the outer one.
    if (window->destroying) return TRUE;
    window->destroying = true;
  }
  // Owned windows (dialogs of this window) go first.
  std::vector<HWND> owned;
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    for (auto& [other, entry] : state.windows)
      if (entry->TopLevel() && entry->owner == handle) owned.push_back(other);
  }
  // Works from a collected list because each call erases from the map being searched above.
  for (HWND other : owned) DestroyWindow(other);

  bool wasVisible;
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    wasVisible = window->visible;
    window->visible = false;
  }
  if (wasVisible && IsNative(*window)) GetBackend().SetVisible(*window, false);
  if (window->dialog) CloseDialogBackend(*window);
  HWND active;
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    active = state.active;
  }
  // Done while the window still exists, so it receives its deactivation and focus messages before
  // WM_DESTROY.
  if (active == handle) ActivateWindow(nullptr);

  SendMessageA(handle, WM_DESTROY, 0, 0);
  for (HWND child : ChildrenOf(handle)) DestroyWindow(child);
  SendMessageA(handle, WM_NCDESTROY, 0, 0);

  if (window->TopLevel()) WithdrawWindow(handle);
  if (IsNative(*window)) GetBackend().DestroyNativeWindow(*window);
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  // The focus can be moved separately by SetFocus, so it may still point here, for instance at a
  // child that was never active.
  if (state.focus == handle) state.focus = nullptr;
  state.windows.erase(handle);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND handle) {
  auto window = LookupWindow(handle);
  if (!window) return FALSE;
  // A proxy can remain in the map after its window has gone, so the registry file and the owning
  // process are checked on each call.
  if (window->remote) return RemoteWindowAlive(*window) ? TRUE : FALSE;
  return TRUE;
}

BOOL WINAPI IsWindowVisible(HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  if (!window) return FALSE;
  if (window->remote) return TRUE;
  // Visible means that the window and each ancestor up to the top-level one are visible. A hidden
  // parent hides its children without changing their flags, and a parent missing from the map
  // gives FALSE.
  while (window) {
    if (!window->visible) return FALSE;
    if (window->TopLevel()) return TRUE;
    window = LookupWindow(window->parent);
  }
  return FALSE;
}

BOOL WINAPI IsIconic(HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  return window && window->iconic ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  // Looks at the window's own bit only; a disabled parent does not make a child report disabled.
  return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was disabled before, not whether the call succeeded, so FALSE is also
// the normal result for a window that was enabled.
BOOL WINAPI EnableWindow(HWND handle, BOOL enable) {
  auto window = LookupWindow(handle);
  if (!window || window->remote) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool wasDisabled;
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    wasDisabled = (window->style & WS_DISABLED) != 0;
    if (enable) window->style &= ~static_cast<DWORD>(WS_DISABLED);
    else window->style |= WS_DISABLED;
  }
  // True when nothing changes. Enabling an enabled window compares false with false, so it returns
  // without WM_ENABLE or a dialog update.
  if (wasDisabled == !enable) return wasDisabled;
  SendMessageA(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  NotifyDialogChanged(handle);
  return wasDisabled;
}

HWND WINAPI GetParent(HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A top-level window reports its owner, which may be null without an error being set.
  return window->TopLevel() ? window->owner : window->parent;
}

HWND WINAPI GetDesktopWindow() {
  State& state = GetState();
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  // Created on first use and kept in the map as an ordinary window. Its rect holds the screen size
  // of that moment. DestroyWindow refuses it and TopLevelWindows leaves it out.
  if (!state.desktop) {
    auto window = std::make_shared<Window>();
    window->windowClass = std::make_shared<WindowClass>();
    window->windowClass->name = "#32769";
    window->windowClass->system = true;
    window->proc = DefWindowProcA;
    window->style = WS_POPUP | WS_CLIPCHILDREN;
    const SIZE screen = GetBackend().ScreenSize();
    window->rect = RECT{0, 0, screen.cx, screen.cy};
    window->visible = true;
    window->handle = reinterpret_cast<HWND>(state.nextHandle);
    state.nextHandle += 4;
    state.windows[window->handle] = window;
    state.desktop = window->handle;
  }
  return state.desktop;
}

// An index is tried as a fixed slot, then, for dialogs, as a dialog slot, and finally as an offset
// into the class's extra bytes. Zero can be a stored value as well as a failure.
LONG_PTR WINAPI GetWindowLongPtrA(HWND handle, int index) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  if (!window || window->remote) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->TopLevel() ? window->owner : window->parent);
    case GWLP_ID: return window->id;
    case GWL_STYLE:
      // The visible and minimized bits are computed from the live fields, since the stored style
      // does not keep them.
      return static_cast<LONG_PTR>((window->style & ~static_cast<DWORD>(WS_VISIBLE | WS_MINIMIZE)) |
                                   (window->visible ? WS_VISIBLE : 0) | (window->iconic ? WS_MINIMIZE : 0));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_USERDATA: return window->userData;
    default: break;
  }
  if (window->dialog) {
    if (index == DWLP_MSGRESULT) return window->dialogMsgResult;
    if (index == DWLP_DLGPROC) return window->dialogProc;
    if (index == DWLP_USER) return window->dialogUser;
  }
  // Takes off the padding added at creation. With 8 extra bytes, a 4-byte LONG and an 8-byte
  // LONG_PTR, the buffer holds 16 and usable is 8: index 4 passes and copies bytes 4 to 11, while
  // index 8 fails because 8 + 4 exceeds 8.
  const size_t usable = window->extra.size() - sizeof(LONG_PTR);
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG) > usable) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR value = 0;
  std::memcpy(&value, window->extra.data() + index, sizeof(value));
  return value;
}

// Returns the previous value, which is read through GetWindowLongPtrA; this nests on the lock and
// relies on the mutex being recursive.
LONG_PTR WINAPI SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  if (!window || window->remote) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR previous = GetWindowLongPtrA(handle, index);
  // Clears whatever the read above may have set. A caller that gets 0 back can then tell a
  // previous value of zero from a failure by the last error.
  SetLastError(ERROR_SUCCESS);
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is rejected and the old one stays in place.
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      window->proc = reinterpret_cast<WNDPROC>(value);
      return previous;
    case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); return previous;
    case GWLP_HWNDPARENT:
      // Changes the owner of a top-level window only. A child keeps its parent, yet the call still
      // returns the previous value.
      if (window->TopLevel()) window->owner = reinterpret_cast<HWND>(value);
      return previous;
    case GWLP_ID: window->id = value; return previous;
    // The two masked bits mirror visible and iconic; writing them here neither shows nor minimizes
    // the window. ShowWindow does that.
    case GWL_STYLE: window->style = static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_VISIBLE | WS_MINIMIZE); return previous;
    case GWL_EXSTYLE: window->exStyle = static_cast<DWORD>(value); return previous;
    case GWLP_USERDATA: window->userData = value; return previous;
    default: break;
  }
  if (window->dialog) {
    if (index == DWLP_MSGRESULT) { window->dialogMsgResult = value; return previous; }
    if (index == DWLP_DLGPROC) { window->dialogProc = value; return previous; }
    if (index == DWLP_USER) { window->dialogUser = value; return previous; }
  }
  const size_t usable = window->extra.size() - sizeof(LONG_PTR);
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG) > usable) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  std::memcpy(window->extra.data() + index, &value, sizeof(value));
  return previous;
}

LONG_PTR WINAPI GetWindowLongA(HWND handle, int index) { return GetWindowLongPtrA(handle, index); }
LONG_PTR WINAPI SetWindowLongA(HWND handle, int index, LONG_PTR value) {
  return SetWindowLongPtrA(handle, index, value);
}

namespace {
// Puts integer and string names in one key space: the integer 5 becomes "#5", the same key as the
// string "#5".
std::string PropKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
  return Lower(name);
}
}  // namespace

BOOL WINAPI SetPropA(HWND handle, LPCSTR name, HANDLE data) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  if (!window || window->remote || !name) {
    SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Setting an existing name replaces its value. The handle is stored as given, and the old one is
  // not released.
  window->props[PropKey(name)] = data;
  return TRUE;
}

HANDLE WINAPI GetPropA(HWND handle, LPCSTR name) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  if (!window || !name) return nullptr;
  auto it = window->props.find(PropKey(name));
  // A missing property and one stored as null look the same to the caller.
  return it == window->props.end() ? nullptr : it->second;
}

HANDLE WINAPI RemovePropA(HWND handle, LPCSTR name) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  if (!window || !name) return nullptr;
  auto it = window->props.find(PropKey(name));
  if (it == window->props.end()) return nullptr;
  // Hands the stored value back to the caller; removing the entry frees nothing that the handle
  // refers to.
  HANDLE data = it->second;
  window->props.erase(it);
  return data;
}

BOOL WINAPI SetWindowTextA(HWND handle, LPCSTR text) {
  auto window = LookupWindow(handle);
  if (!window || window->remote) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Goes through WM_SETTEXT so the window's own procedure can handle the change. A null text is
  // sent as an empty string.
  return SendMessageA(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND handle, LPSTR text, int maxCount) {
  auto window = LookupWindow(handle);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!text || maxCount <= 0) return 0;
  if (window->remote || window->threadId != GetCurrentThreadId()) {
    // Another thread's or process's window: its stored text, without a message.
    std::string stored;
    {
      std::lock_guard<std::recursive_mutex> lock(Mutex());
      stored = window->text;
    }
    // Leaves room for the terminator: with maxCount 5, "Window" is cut to "Wind" and the result is
    // 4.
    const size_t count = std::min(stored.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(text, stored.data(), count);
    text[count] = '\0';
    return static_cast<int>(count);
  }
  return static_cast<int>(SendMessageA(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLengthA(HWND handle) {
  auto window = LookupWindow(handle);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  // Reads the stored text directly for each kind of window and sends no message, so a procedure
  // that answers WM_GETTEXT with something else is not consulted.
  return static_cast<int>(window->text.size());
}

// Shows, hides, minimizes or restores a window through three local steps: show, setPlacement and
// deactivateIfActive. Returns whether the window was visible before, not whether the call worked;
// for a proxy it returns TRUE whatever the other process answers.
BOOL WINAPI ShowWindow(HWND handle, int command) {
  auto window = LookupWindow(handle);
  if (!window || handle == GetState().desktop) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (window->remote) {
    SendRemoteRequest(*window, "SHOW", command);
    return TRUE;
  }
  bool wasVisible, wasIconic, wasMaximized, topLevel;
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    // Taken before the steps below change these fields: the return value and the SW_SHOWNOACTIVATE
    // case need the earlier state.
    wasVisible = window->visible;
    wasIconic = window->iconic;
    wasMaximized = window->maximized;
    topLevel = window->TopLevel();
  }
  Backend& backend = GetBackend();
  const bool native = IsNative(*window);
  auto show = [&](bool visible) {
    {
      std::lock_guard<std::recursive_mutex> lock(Mutex());
      // Without a change there is no message and no backend call, so showing a visible window
      // again is silent.
      if (window->visible == visible) return;
      window->visible = visible;
    }
    SendMessageA(handle, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    if (native) backend.SetVisible(*window, visible);
    NotifyDialogChanged(handle);
  };
  auto deactivateIfActive = [&] {
    HWND active;
    {
      std::lock_guard<std::recursive_mutex> lock(Mutex());
      active = GetState().active;
    }
    if (active == handle) ActivateWindow(nullptr);
  };
  auto setPlacement = [&](bool iconic, bool maximized) {
    {
      std::lock_guard<std::recursive_mutex> lock(Mutex());
      // Same rule as for visibility: WM_SIZE is sent only when the minimized or maximized state
      // changes.
      if (window->iconic == iconic && window->maximized == maximized) return;
      window->iconic = iconic;
      window->maximized = maximized;
    }
    if (native) {
      if (iconic) backend.Minimize(*window);
      else backend.Restore(*window);
    }
    SendSize(handle);
  };
  switch (command) {
    case SW_HIDE:
      show(false);
      // Comes after hiding, so the handlers of the deactivation messages already see the window as
      // hidden.
      deactivateIfActive();
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      show(true);
      // Must come before deactivation: ActivateWindow reads the minimized flag of the old window,
      // so WM_ACTIVATE then carries 1 in its high word. A minimized window still counts as
      // visible.
      setPlacement(true, false);
      deactivateIfActive();
      break;
    case SW_SHOWMAXIMIZED:
      show(true);
      setPlacement(false, true);
      if (topLevel) ActivateWindow(handle);
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      show(true);
      // SW_SHOWNOACTIVATE also restores a minimized or maximized window; SW_SHOWNA leaves that
      // state alone.
      if (command == SW_SHOWNOACTIVATE && (wasIconic || wasMaximized)) setPlacement(false, false);
      break;
    case SW_SHOW:
      // Keeps a minimized or maximized state, unlike the cases below.
      show(true);
      if (topLevel) ActivateWindow(handle);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
    // Command values not listed above are treated as a normal show and restore.
    default:
      show(true);
      setPlacement(false, false);
      if (topLevel) ActivateWindow(handle);
      break;
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND handle) {
  if (!LookupWindow(handle)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;  // nothing is ever left to paint: the layer keeps no update regions
}

// Updates the rect under the lock, then informs the backend and the window, and last applies the
// show or hide flags. WM_MOVE and WM_SIZE are sent only for a part that really changed.
BOOL WINAPI SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  (void)insertAfter;  // windows do not overlap in this layer's bookkeeping
  auto window = LookupWindow(handle);
  if (!window || window->remote || handle == GetState().desktop) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool moved = false, sized = false;
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    RECT& rect = window->rect;
    if (!(flags & SWP_NOMOVE) && (rect.left != x || rect.top != y)) {
      // The size is saved first because moving rewrites the whole rect; right and bottom must
      // follow the new origin.
      const LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
      rect = RECT{x, y, x + w, y + h};
      moved = true;
    }
    if (!(flags & SWP_NOSIZE) && (rect.right - rect.left != width || rect.bottom - rect.top != height)) {
      // A negative width or height is stored as zero.
      rect.right = rect.left + std::max(0, width);
      rect.bottom = rect.top + std::max(0, height);
      sized = true;
    }
  }
  if ((moved || sized) && IsNative(*window)) SetClassBackendBounds(*window);
  if (moved) {
    const RECT frame = FrameFor(window->style, window->exStyle, false);
    // Reports the client origin, not the outer corner: a move to (100, 50) with a sizing frame and
    // caption sends (104, 73).
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(x + frame.left, y + frame.top));
  }
  // A minimized window keeps the new size in its rect but gets no WM_SIZE for it now.
  if (sized && !IsIconic(handle)) SendSize(handle);
  if (flags & SWP_SHOWWINDOW) ShowWindow(handle, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(handle, SW_HIDE);
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  (void)repaint;
  return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  if (!window || !rect || window->remote) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  int width = 0, height = 0;
  ClientSize(*window, width, height);
  *rect = RECT{0, 0, width, height};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  if (!window || !rect || window->remote) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT out = window->rect;
  // A child's rect is relative to its parent's client area, so each ancestor's position and frame
  // are added until the top-level window has been included. A child at (10, 10) in a parent at
  // (100, 50) with a frame of 4, top 23, ends up at (114, 83). A top-level window needs no step.
  for (auto parent = LookupWindow(window->TopLevel() ? nullptr : window->parent); parent;
       parent = LookupWindow(parent->TopLevel() ? nullptr : parent->parent)) {
    const RECT frame = FrameFor(parent->style, parent->exStyle, false);
    const LONG dx = parent->rect.left + frame.left, dy = parent->rect.top + frame.top;
    out = RECT{out.left + dx, out.top + dy, out.right + dx, out.bottom + dy};
  }
  *rect = out;
  return TRUE;
}

BOOL WINAPI SetForegroundWindow(HWND handle) {
  auto window = LookupWindow(handle);
  if (!window || !window->TopLevel() || handle == GetState().desktop) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Another process's window can only be raised by its owner, so the result is that process's
  // answer.
  if (window->remote) return SendRemoteRequest(*window, "RAISE", 0) ? TRUE : FALSE;
  if (IsNative(*window)) GetBackend().Raise(*window);
  ActivateWindow(handle);
  return TRUE;
}

HWND WINAPI GetForegroundWindow() {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return GetState().active;
}

// This layer keeps a single active handle, so both calls give the same answer.
HWND WINAPI GetActiveWindow() { return GetForegroundWindow(); }

HWND WINAPI SetActiveWindow(HWND handle) {
  HWND previous = GetForegroundWindow();
  auto window = LookupWindow(handle);
  // A refused handle returns nullptr, which is also the result when no window was active before.
  if (!window || window->remote || !window->TopLevel()) return nullptr;
  ActivateWindow(handle);
  return previous;
}

// Moves the focus without changing the active window; nullptr clears it. The new focus is stored
// before the messages go out, so a handler that calls GetFocus sees it.
HWND WINAPI SetFocus(HWND handle) {
  HWND previous;
  {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    previous = GetState().focus;
    if (handle && !LookupWindow(handle)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // Returns before the messages, so setting the focus where it already is does not notify the
    // window again.
    if (previous == handle) return previous;
    GetState().focus = handle;
  }
  if (previous && IsWindow(previous)) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
  if (handle) SendMessageA(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND WINAPI GetFocus() {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return GetState().focus;
}

namespace {

// Own top-level windows (the active one first, then newest first), then the
// other processes' windows.
std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> out;
  {
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    std::vector<std::pair<uint64_t, HWND>> own;
    for (auto& [handle, window] : state.windows) {
      if (window->remote || !window->TopLevel() || handle == state.desktop || window->destroying) continue;
      // The active window gets the largest possible key, so the descending sort puts it first.
      // With creation orders 3, 7 and 9 and window 3 active, the result is 3, 9, 7.
      own.emplace_back(handle == state.active ? UINT64_MAX : window->order, handle);
    }
    std::sort(own.rbegin(), own.rend());
    for (auto& [order, handle] : own) out.push_back(handle);
  }
  // Called after the lock is released, since it reads files before it takes the lock itself.
  AppendRemoteWindows(out);
  return out;
}

}  // namespace

BOOL WINAPI EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Loops over a copy and calls back without the lock, so the callback may create or destroy
  // windows. A handle in the list may therefore be gone by its turn. A FALSE from the callback
  // ends the loop and becomes the result.
  for (HWND handle : TopLevelWindows())
    if (!callback(handle, lParam)) return FALSE;
  return TRUE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto window = LookupWindow(handle);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (window->remote) {
    // For a proxy both ids come from the registry entry and belong to the other process. The
    // processId pointer is optional in either case.
    if (processId) *processId = window->remoteProcessId;
    return window->remoteThreadId;
  }
  if (processId) *processId = static_cast<DWORD>(getpid());
  return window->threadId;
}

// Returns the first match in TopLevelWindows order, so this process's own windows are found before
// those of others. A null name or title matches everything.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
  for (HWND handle : TopLevelWindows()) {
    auto window = LookupWindow(handle);
    // The window may have been destroyed since the list was made.
    if (!window) continue;
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (className && !IS_INTRESOURCE(className) &&
        Lower(window->windowClass ? window->windowClass->name : "") != Lower(className))
      continue;
    // The title must match exactly, including case, whereas both class names go through Lower
    // before they are compared.
    if (windowName && window->text != windowName) continue;
    return handle;
  }
  return nullptr;
}
