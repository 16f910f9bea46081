// Window classes: the program's own, and the system classes that dialogs and
// controls use.
#include <cstring>

#include "user_internal.h"

namespace platform::user {
namespace {

// Keeps the table of window classes, keyed by lower-case name, and answers registration, removal
// and queries on it. The system classes are added the first time the table is consulted, ahead of
// any program class. Lookups go through FindClass, which takes a name or an atom. The table and
// its atom counter are guarded by the state's recursive mutex, so functions holding it can call
// one another. Windows share ownership of their class record.
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void AddSystemClass(State& state, const char* name, WNDPROC proc, int windowExtra) {
  auto entry = std::make_shared<WindowClass>();
  entry->name = name;
  entry->atom = state.nextAtom++;
  entry->proc = proc;
  entry->windowExtra = windowExtra;
  entry->system = true;
  state.classes[Lower(name)] = entry;
}

// The caller holds state.mutex.
void EnsureSystemClasses(State& state) {
  // An empty table means first use. This holds because system classes go in first and
  // UnregisterClassA refuses to remove them.
  if (!state.classes.empty()) return;
  // Atoms follow this order: starting from 0xC000, BUTTON gets 0xC000, STATIC 0xC006 and the
  // dialog class 0xC007.
  for (const char* name : {"BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "MDICLIENT", "SCROLLBAR", "STATIC"})
    AddSystemClass(state, name, ControlProc, 0);
  AddSystemClass(state, WC_DIALOG, DefDlgProcA, DLGWINDOWEXTRA);
}

std::string ClassKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
  return Lower(name);
}

}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCSTR name) {
  State& state = GetState();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  // Runs before the null check, so FindClass(nullptr) serves as a way to set up the system
  // classes.
  EnsureSystemClasses(state);
  if (!name) return nullptr;
  if (IS_INTRESOURCE(name)) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    // The table is keyed by name, so an atom needs a scan of the entries.
    for (auto& [key, entry] : state.classes)
      if (entry->atom == atom) return entry;
    return nullptr;
  }
  auto it = state.classes.find(ClassKey(name));
  return it == state.classes.end() ? nullptr : it->second;
}

}  // namespace platform::user

using namespace platform::user;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
  // The name must be real text: an atom in its place is refused, as are an empty name, a missing
  // procedure and negative extra sizes.
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA) || !windowClass->lpszClassName ||
      !windowClass->lpfnWndProc || IS_INTRESOURCE(windowClass->lpszClassName) ||
      windowClass->lpszClassName[0] == '\0' || windowClass->cbWndExtra < 0 || windowClass->cbClsExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  State& state = GetState();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  // Without this, a program class registered first would make the table non-empty and the system
  // classes would never be added. It could also take the name of one of them.
  FindClass(nullptr);  // system classes first
  const std::string key = Lower(windowClass->lpszClassName);
  // Names clash regardless of case: "MyWnd" blocks "MYWND". System names cannot be redefined
  // either.
  if (state.classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto entry = std::make_shared<WindowClass>();
  entry->name = windowClass->lpszClassName;
  entry->atom = state.nextAtom++;
  entry->style = windowClass->style;
  entry->proc = windowClass->lpfnWndProc;
  entry->classExtra = windowClass->cbClsExtra;
  entry->windowExtra = windowClass->cbWndExtra;
  entry->instance = windowClass->hInstance;
  entry->icon = windowClass->hIcon;
  entry->smallIcon = windowClass->hIconSm;
  entry->cursor = windowClass->hCursor;
  entry->brush = windowClass->hbrBackground;
  entry->menuName = windowClass->lpszMenuName;
  state.classes[key] = entry;
  return entry->atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  (void)instance;
  auto entry = FindClass(className);
  // System classes are reported as not existing, which keeps them in the table for good.
  if (!entry || entry->system) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  State& state = GetState();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  for (auto& [handle, window] : state.windows) {
    // Compares the record itself, not the name, so any window still holding this class blocks the
    // removal.
    if (window->windowClass == entry) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
  }
  // Uses the stored name because className may have been an atom.
  state.classes.erase(Lower(entry->name));
  return TRUE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA windowClass) {
  (void)instance;  // one module: every class of the program is found
  auto entry = FindClass(className);
  if (!entry || !windowClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  windowClass->style = entry->style;
  windowClass->lpfnWndProc = entry->proc;
  windowClass->cbClsExtra = entry->classExtra;
  windowClass->cbWndExtra = entry->windowExtra;
  windowClass->hInstance = entry->instance;
  windowClass->hIcon = entry->icon;
  windowClass->hCursor = entry->cursor;
  windowClass->hbrBackground = entry->brush;
  windowClass->lpszMenuName = entry->menuName;
  // Hands back the caller's own pointer, so a query by atom returns the atom and not the class's
  // text.
  windowClass->lpszClassName = className;
  windowClass->hIconSm = entry->smallIcon;
  return TRUE;
}

int WINAPI GetClassNameA(HWND window, LPSTR className, int maxCount) {
  auto entry = LookupWindow(window);
  if (!entry) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!className || maxCount <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::string name;
  {
    std::lock_guard<std::recursive_mutex> lock(GetState().mutex);
    // A window record without a class yields an empty name and a result of 0.
    name = entry->windowClass ? entry->windowClass->name : std::string();
  }
  // Leaves room for the terminator: "BUTTON" with maxCount 4 gives "BUT" and returns 3.
  const size_t count = std::min(name.size(), static_cast<size_t>(maxCount - 1));
  std::memcpy(className, name.data(), count);
  className[count] = '\0';
  return static_cast<int>(count);
}
