// Frame metrics, screen size, and the stand-in icon, cursor and brush handles.
#include "user_internal.h"

#include <atomic>

using namespace platform::user;

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const RECT frame = FrameFor(style, exStyle, menu != FALSE);
  rect->left -= frame.left;
  rect->top -= frame.top;
  rect->right += frame.right;
  rect->bottom += frame.bottom;
  return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

int WINAPI GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
      return GetBackend().ScreenSize().cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return GetBackend().ScreenSize().cy;
    // The work area leaves out one caption height, so a screen 768 high gives 749.
    case SM_CYFULLSCREEN:
      return GetBackend().ScreenSize().cy - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return 3;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CMONITORS:
      return 1;
    default:
      LogNotSupported("GetSystemMetrics", "index " + std::to_string(index));
      return 0;
  }
}

namespace {
// Distinct, never-dereferenced handle values per resource id.
template <class Handle>
Handle ResourceToken(uintptr_t base, LPCSTR name) {
  // Resources named by text share the id 0xFFFF. The largest offset is 0xFFFF0, well below the
  // 0x1000000 between the icon, cursor and brush bases, so the three ranges cannot overlap. Icon
  // id 1 becomes 0x7A000010.
  const uintptr_t id = IS_INTRESOURCE(name) ? reinterpret_cast<uintptr_t>(name) : 0xFFFF;
  return reinterpret_cast<Handle>(base + id * 16);
}
}  // namespace

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  (void)instance;
  LogNotSupported("LoadIconA", "icon images are not shown");
  return ResourceToken<HICON>(0x7A000000, name);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  (void)instance;
  LogNotSupported("LoadCursorA", "the system pointer is used");
  return ResourceToken<HCURSOR>(0x7B000000, name);
}

int WINAPI ShowCursor(BOOL show) {
  static std::atomic<int> displayCount{0};
  const int count = show ? ++displayCount : --displayCount;
  const bool visible = count >= 0;
  // Compares visibility before and after this call. Hiding from 0 gives -1 and tells the backend;
  // hiding again gives -2 and does not.
  if (visible != (show ? count - 1 >= 0 : count + 1 >= 0)) GetBackend().ShowPointer(visible);
  return count;
}

// Brush indexes alone are accepted; other stock objects are logged and give null.
HGDIOBJ WINAPI GetStockObject(int object) {
  if (object < WHITE_BRUSH || object > NULL_BRUSH) {
    LogNotSupported("GetStockObject", "object " + std::to_string(object));
    return nullptr;
  }
  return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x7C000000 + object * 16));
}
