// Dialogs: windows built from registered templates, shown by the dialog
// backend chosen for the template.
#include <platform/dialogs.h>

#include <cstring>

#include "user_internal.h"

namespace platform {
namespace user {
namespace {

// Builds dialogs from registered templates and keeps each one tied to the backend that shows it.
// CreateDialogWindow copies the template, makes the window and its controls, opens the backend,
// records it as open and only then sends WM_INITDIALOG. Modal dialogs run their own message loop
// until EndDialog sets a flag; modeless ones return to the caller at once. The registry's mutex is
// not recursive, so backends are called only after it is released and may call back into these
// functions.
struct Dialogs {
  std::mutex mutex;
  std::map<WORD, DialogTemplate> templates;
  std::map<WORD, std::shared_ptr<DialogBackend>> backends;
  std::map<HWND, std::shared_ptr<DialogBackend>> open;  // dialog -> its backend
};

// Allocated once and never deleted, so the registry still exists while static destructors run at
// exit.
Dialogs& GetDialogs() {
  static Dialogs* dialogs = new Dialogs;
  return *dialogs;
}

// Climbs from the window through its parents to the first one marked as a dialog; a dialog is its
// own answer. Null when a top-level window is reached without one.
HWND DialogOf(HWND window) {
  auto entry = LookupWindow(window);
  std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
  while (entry && !entry->dialog) entry = entry->TopLevel() ? nullptr : LookupWindow(entry->parent);
  return entry ? entry->handle : nullptr;
}

HWND CreateDialogWindow(const char* function, HINSTANCE instance, LPCSTR templateName, HWND parent,
                        DLGPROC dialogProc, LPARAM initParam, bool modal) {
  if (!IS_INTRESOURCE(templateName)) {
    LogNotSupported(function, "templates named by text");
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(templateName));
  DialogTemplate dialogTemplate;
  std::shared_ptr<DialogBackend> backend;
  {
    Dialogs& dialogs = GetDialogs();
    std::lock_guard<std::mutex> lock(dialogs.mutex);
    auto found = dialogs.templates.find(id);
    if (found == dialogs.templates.end()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    // Copied under the lock, so registering the same id again cannot change a dialog while it is
    // being built.
    dialogTemplate = found->second;
    auto chosen = dialogs.backends.find(id);
    // The backend set for id 0 serves templates that have none of their own.
    if (chosen == dialogs.backends.end()) chosen = dialogs.backends.find(0);
    if (chosen != dialogs.backends.end()) backend = chosen->second;
  }
  if (!backend) {
    LogNotSupported(function, "no dialog backend for template " + std::to_string(id));
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  const std::string className = dialogTemplate.className.empty() ? WC_DIALOG : dialogTemplate.className;
  auto windowClass = FindClass(className.c_str());
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  int width = DialogUnitsToPixelsX(dialogTemplate.cx), height = DialogUnitsToPixelsY(dialogTemplate.cy);
  RECT outer{0, 0, width, height};
  // The template's size is the client area, so the frame is added around it. A template of 200 by
  // 100 units gives 300 by 162 pixels before the frame.
  AdjustWindowRectEx(&outer, dialogTemplate.style, FALSE, dialogTemplate.exStyle);
  width = outer.right - outer.left;
  height = outer.bottom - outer.top;
  int x = DialogUnitsToPixelsX(dialogTemplate.x), y = DialogUnitsToPixelsY(dialogTemplate.y);
  if (dialogTemplate.style & DS_CENTER) {
    // Uses the outer width: 300 pixels on a 1024 pixel screen start at x = 362. The template's own
    // position is then ignored.
    x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }
  // The dialog starts hidden, so the dialog procedure can fill it in WM_INITDIALOG before it is
  // shown.
  const DWORD style = dialogTemplate.style & ~static_cast<DWORD>(WS_VISIBLE);
  HWND dialog = CreateWindowWith(
      dialogTemplate.exStyle, windowClass, className.c_str(), dialogTemplate.caption.c_str(), style, x, y, width,
      height, parent, nullptr, instance, nullptr, [&](Window& window) {
        window.dialog = true;
        window.modal = modal;
        window.dialogProc = reinterpret_cast<LONG_PTR>(dialogProc);
        window.dialogBackend = backend;
      });
  if (!dialog) return nullptr;
  for (const auto& item : dialogTemplate.items) {
    // For a child window the menu argument carries the control id, which GetDlgItem later searches
    // for.
    HWND control = CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(),
                                   (item.style | WS_CHILD) & ~static_cast<DWORD>(WS_VISIBLE),
                                   DialogUnitsToPixelsX(item.x), DialogUnitsToPixelsY(item.y),
                                   DialogUnitsToPixelsX(item.cx), DialogUnitsToPixelsY(item.cy), dialog,
                                   reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)), instance, nullptr);
    if (control && (item.style & WS_VISIBLE)) ShowWindow(control, SW_SHOWNA);
  }
  if (!backend->Open(dialog, id, dialogTemplate)) {
    {
      auto window = LookupWindow(dialog);
      std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
      // The backend never opened this dialog, so it is detached before the window is destroyed.
      if (window) window->dialogBackend.reset();
    }
    DestroyWindow(dialog);
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  {
    Dialogs& dialogs = GetDialogs();
    std::lock_guard<std::mutex> lock(dialogs.mutex);
    // Recorded before WM_INITDIALOG, so changes the dialog procedure makes there already reach the
    // backend through NotifyDialogChanged.
    dialogs.open[dialog] = backend;
  }
  SendMessageA(dialog, WM_INITDIALOG, 0, initParam);
  // The dialog procedure may have destroyed the dialog while handling the message.
  if (!IsWindow(dialog)) return nullptr;
  if (dialogTemplate.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  backend->Initialized(dialog);
  return dialog;
}

}  // namespace

// Pumps only backends of dialogs owned by the calling thread, once per dialog. The copied pointers
// keep a backend alive even if its dialog closes during Pump.
void PumpDialogBackends() {
  std::vector<std::shared_ptr<DialogBackend>> backends;
  {
    Dialogs& dialogs = GetDialogs();
    std::lock_guard<std::mutex> lock(dialogs.mutex);
    if (dialogs.open.empty()) return;
    const DWORD self = GetCurrentThreadId();
    for (auto& [dialog, backend] : dialogs.open) {
      auto window = LookupWindow(dialog);
      if (window && window->threadId == self) backends.push_back(backend);
    }
  }
  for (auto& backend : backends) backend->Pump();
}

bool AnyDialogBackendOpen() {
  Dialogs& dialogs = GetDialogs();
  std::lock_guard<std::mutex> lock(dialogs.mutex);
  return !dialogs.open.empty();
}

// Does nothing for windows outside a dialog, or while the dialog is not in the open list, as
// during its construction.
void NotifyDialogChanged(HWND window) {
  const HWND dialog = DialogOf(window);
  if (!dialog) return;
  std::shared_ptr<DialogBackend> backend;
  {
    Dialogs& dialogs = GetDialogs();
    std::lock_guard<std::mutex> lock(dialogs.mutex);
    auto it = dialogs.open.find(dialog);
    if (it == dialogs.open.end()) return;
    backend = it->second;
  }
  backend->Changed(dialog, window);
}

void CloseDialogBackend(Window& window) {
  std::shared_ptr<DialogBackend> backend;
  {
    Dialogs& dialogs = GetDialogs();
    std::lock_guard<std::mutex> lock(dialogs.mutex);
    auto it = dialogs.open.find(window.handle);
    if (it == dialogs.open.end()) return;
    backend = it->second;
    // Removed before Close is called, so a repeated call finds nothing and a change reported from
    // within Close is ignored.
    dialogs.open.erase(it);
  }
  backend->Close(window.handle);
}

}  // namespace user

// Replaces an earlier template with the same id; dialogs already built are unaffected.
void RegisterDialogTemplate(WORD id, DialogTemplate dialogTemplate) {
  auto& dialogs = user::GetDialogs();
  std::lock_guard<std::mutex> lock(dialogs.mutex);
  dialogs.templates[id] = std::move(dialogTemplate);
}

// A null backend removes the entry. Open dialogs keep the backend they were opened with.
void SetDialogBackend(WORD templateId, std::shared_ptr<DialogBackend> backend) {
  auto& dialogs = user::GetDialogs();
  std::lock_guard<std::mutex> lock(dialogs.mutex);
  if (backend) dialogs.backends[templateId] = std::move(backend);
  else dialogs.backends.erase(templateId);
}

// Integer division drops the fraction: 7 units across give 10 pixels, and 10 units down give 16.
int DialogUnitsToPixelsX(int units) { return units * 3 / 2; }
int DialogUnitsToPixelsY(int units) { return units * 13 / 8; }

}  // namespace platform

using namespace platform::user;

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc,
                               LPARAM initParam) {
  // An owner that was already disabled must stay so afterwards, hence the remembered state.
  const bool ownerWasEnabled = parent && IsWindowEnabled(parent);
  if (ownerWasEnabled) EnableWindow(parent, FALSE);
  HWND dialog = CreateDialogWindow("DialogBoxParamA", instance, templateName, parent, dialogProc, initParam, true);
  if (!dialog) {
    if (ownerWasEnabled) EnableWindow(parent, TRUE);
    return -1;
  }
  auto window = LookupWindow(dialog);
  INT_PTR result = 0;
  for (;;) {
    {
      std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
      // Tested before each wait, so an EndDialog call made during WM_INITDIALOG ends the loop
      // without reading a message.
      if (window->dialogEnded || !IsWindow(dialog)) {
        result = window->dialogResult;
        break;
      }
    }
    MSG msg;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // the caller's loop sees it too
      break;
    }
    if (got < 0) break;
    // The loop reads messages for all of the thread's windows; those outside this dialog are
    // dispatched the ordinary way.
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // The owner is enabled before the dialog is destroyed, because a disabled window cannot take the
  // activation back.
  if (ownerWasEnabled) EnableWindow(parent, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc,
                               LPARAM initParam) {
  return CreateDialogWindow("CreateDialogParamA", instance, templateName, parent, dialogProc, initParam, false);
}

// Does not destroy the window. For a modal dialog the loop in DialogBoxParamA does that and
// returns the result; a modeless one is only hidden.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
  auto window = LookupWindow(dialog);
  if (!window || !window->dialog) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool modal;
  {
    std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
    window->dialogEnded = true;
    window->dialogResult = result;
    modal = window->modal;
  }
  if (modal) {
    // Posted after the flag is set; the other way round, the loop could wake, find nothing changed
    // and wait again.
    PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  } else {
    ShowWindow(dialog, SW_HIDE);
  }
  return TRUE;
}

// The dialog procedure sees each message first, called without the lock. A non-zero answer means
// handled, and the value returned is then the stored dialogMsgResult; zero leads to the defaults
// below.
LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto window = LookupWindow(dialog);
  if (!window) return 0;
  DLGPROC proc;
  bool modal;
  {
    std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
    proc = reinterpret_cast<DLGPROC>(window->dialogProc);
    modal = window->modal;
  }
  if (proc) {
    const INT_PTR handled = proc(dialog, message, wParam, lParam);
    // For this message the procedure's own return value is the result, so the case below is
    // reached only without a procedure.
    if (message == WM_INITDIALOG) return handled;
    if (handled) {
      std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
      return window->dialogMsgResult;
    }
  }
  switch (message) {
    case WM_CLOSE:
      if (modal) EndDialog(dialog, IDCANCEL);
      else DestroyWindow(dialog);
      return 0;
    case WM_INITDIALOG:
      return TRUE;
    default:
      return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

// TRUE means the message has been dealt with, so the caller must not dispatch it again.
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!dialog || !msg || !msg->hwnd || DialogOf(msg->hwnd) != dialog) return FALSE;
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
    const int id = msg->wParam == VK_ESCAPE ? IDCANCEL : IDOK;
    // Escape and Enter become the commands IDCANCEL and IDOK even when no such control exists; the
    // control handle is then null.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}

// With duplicate ids the first child in ChildrenOf's order wins.
HWND WINAPI GetDlgItem(HWND dialog, int id) {
  for (HWND child : ChildrenOf(dialog))
    if (GetWindowLongPtrA(child, GWLP_ID) == id) return child;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND window) { return static_cast<int>(GetWindowLongPtrA(window, GWLP_ID)); }

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextA(item, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    // A missing control leaves an empty string rather than the buffer's old contents.
    if (text && maxCount > 0) text[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, text, maxCount));
}

// A result of 0 may mean a missing control or simply the control's own answer.
LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessageA(item, message, wParam, lParam) : 0;
}
