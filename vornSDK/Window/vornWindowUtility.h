// Small window functions: the procedure slot of a window, the system control
// class names, and placing a window by its client size.
#pragma once

#include <windows.h>

#include <cstdint>

namespace vornSDK::Window {

// 0 for a null window or an unreadable class name; DWLP_DLGPROC (4) for the
// system dialog class "#32770" (exact, case-sensitive); GWLP_WNDPROC (-4) for
// every other class.
int32_t GetWindowProcIndex(HWND window);

// "BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "MDICLIENT", "SCROLLBAR", "STATIC",
// letter case ignored.
bool IsControlClassName(const char* className);

// Sizes the window so that its client area is width x height, centred on the
// screen when it fits, else at the top-left corner.
bool SetWindowClientSize(HWND window, int width, int height, bool hasMenu, bool repaint);

}  // namespace vornSDK::Window
