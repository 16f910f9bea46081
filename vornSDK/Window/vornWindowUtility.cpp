/*
 * Classifies windows by class name and sizes them from their client area, keeping no state.
 */
#include "Window/vornWindowUtility.h"

#include <strings.h>

#include <cstring>

namespace vornSDK::Window {

int32_t GetWindowProcIndex(HWND window) {
  if (window == nullptr) return 0;
  // One byte more than "#32770" needs: a longer name is cut to 7 characters, such as "#327701",
  // and so cannot match by its beginning.
  char name[8] = {};
  if (GetClassNameA(window, name, sizeof name) == 0) return 0;
  return std::strcmp(name, "#32770") == 0 ? DWLP_DLGPROC : GWLP_WNDPROC;
}

bool IsControlClassName(const char* className) {
  // A class name may be an atom instead of a pointer, which must not be read as text.
  if (className == nullptr || IS_INTRESOURCE(className)) return false;
  for (const char* control : {"BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "MDICLIENT", "SCROLLBAR", "STATIC"})
    if (strcasecmp(className, control) == 0) return true;
  return false;
}

bool SetWindowClientSize(HWND window, int width, int height, bool hasMenu, bool repaint) {
  RECT rect{0, 0, width, height};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
  if (!AdjustWindowRectEx(&rect, style, hasMenu ? TRUE : FALSE, exStyle)) return false;
  const int outerWidth = rect.right - rect.left;
  const int outerHeight = rect.bottom - rect.top;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int x = 0, y = 0;
  // An outer size of 656 x 519 on a 1920 x 1080 screen gives 632, 280; one that equals the screen
  // in either direction goes to 0, 0.
  if (screenWidth > outerWidth && screenHeight > outerHeight) {
    x = (screenWidth - outerWidth) / 2;
    y = (screenHeight - outerHeight) / 2;
  }
  return MoveWindow(window, x, y, outerWidth, outerHeight, repaint ? TRUE : FALSE) != FALSE;
}

}  // namespace vornSDK::Window
