/*
 * Ties a game's start steps and its loop stack to one window. The constructor fills the creation
 * data and hands it to Setup; SetupComponents and TerminateComponents then run the step list
 * forwards and backwards. While the window lives, OnIdle drives the loop stack, activation changes
 * pause or resume its front loop, and messages that neither the base nor this class takes go on to
 * that loop.
 */
#include "AppFrame/vornGameWnd.h"

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornModule.h"
#include "dx/dx8_3d/vornD3D8.h"

namespace vornSDK::AppFrame {

using DX8::CD3D8;

// The class name falls back on the parameter titleText, not on the member title, which is declared
// after className and so is not yet constructed here.
CGameWnd::CGameWnd(const std::string& titleText, const std::string& classNameText, DWORD style, DWORD exStyle, int x,
                   int y, int width, int height, UINT iconId, UINT cursorId, HMENU menu, HWND parent,
                   HINSTANCE instanceHandle)
    : className(classNameText.empty() ? titleText : classNameText), title(titleText),
      loopStack(new CGameLoopStack) {
  if (instanceHandle == nullptr) instanceHandle = Common::GetInitializerInstance();
  CREATESTRUCTA create{};
  create.lpCreateParams = nullptr;
  create.hInstance = instanceHandle;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cy = height;
  create.cx = width;
  create.y = y;
  create.x = x;
  create.style = static_cast<LONG>(style);
  create.lpszName = title.c_str();
  create.lpszClass = className.c_str();
  create.dwExStyle = exStyle;

  WNDCLASSEXA wc{};
  wc.hInstance = instanceHandle;
  // An id of 0 means no icon; the mask keeps the 16 bits a resource id may have.
  wc.hIcon = iconId != 0 ? LoadIconA(instanceHandle, MAKEINTRESOURCEA(iconId & 0xFFFF)) : nullptr;
  wc.hCursor = cursorId != 0 ? LoadCursorA(instanceHandle, MAKEINTRESOURCEA(cursorId & 0xFFFF)) : nullptr;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = className.c_str();
  Setup(create, &wc, true);
}

CGameWnd::~CGameWnd() {
  // Dropping the steps does not call Terminate; steps that need it must have gone through
  // TerminateComponents before.
  steps.clear();
  loopStack.reset();
}

bool CGameWnd::IsActive() { return windowActive && componentsReady; }

bool CGameWnd::ProcessMessage(HWND window, UINT message, WPARAM* wParam, LPARAM* lParam, LRESULT* result) {
  if (CWndBase::ProcessMessage(window, message, wParam, lParam, result)) return true;
  if (message == WM_SYSCOMMAND) {
    if (!CD3D8::GetInstance().IsWindowed()) {
      switch (*wParam) {
        case SC_MOVE:
        case SC_SIZE:
        case SC_MAXIMIZE:
        case SC_KEYMENU:
        case SC_MONITORPOWER:
          *result = 1;
          return true;
        default: break;
      }
    }
  } else if (message == WM_IME_SETCONTEXT) {
    // No composition window, guideline or candidate windows of the input method.
    *lParam &= ~static_cast<LPARAM>(static_cast<DWORD>(0xC000000F));
    *result = 1;
    return true;
  }
  return loopStack->OnMessage(result, window, message, *wParam, *lParam);
}

bool CGameWnd::SetupComponents() {
  try {
    for (const auto& step : steps) {
      // The steps already initialised stay as they are, and TerminateComponents later calls
      // Terminate on the failed and unreached ones too.
      if (!step->Initialize()) return false;
    }
    return true;
  }
  VORN_CATCH_REPORT(&Common::WriteLogLine)
  return false;
}

void CGameWnd::TerminateComponents() {
  // Cleared first, so that IsActive answers false while the steps are being taken down.
  componentsReady = false;
  while (!steps.empty()) {
    // The copy holds a reference to the step until the end of the turn, past its removal from the
    // list.
    VTL::smart_ptr<Common::CInitializeStep> step = steps.back();
    step->Terminate();
    steps.pop_back();
  }
}

bool CGameWnd::OnIdle() { return (loopStack->RunFrame() & FrameQuit) == 0; }

void CGameWnd::OnActivate() {
  CD3D8& d3d = CD3D8::GetInstance();
  // The window can be activated while there is no device.
  if (d3d.device) d3d.ApplyFpuControlWord();
  loopStack->ResumeFront();
}

void CGameWnd::OnDeactivate() { loopStack->PauseFront(); }

}  // namespace vornSDK::AppFrame
