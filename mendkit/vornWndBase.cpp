/*
 * Registers a window class, creates a plain window or a template dialog for the object, and pumps
 * its messages. Run wraps RunGuarded, which goes through PreCreate, Register, Create, the
 * component step and, for a window that owns the loop, the message loop. The virtual methods are
 * the places where a derived window steps in. The creation flags and the class and creation
 * structures steer these stages, so they must be filled before Run.
 */
#include "vornWndBase.h"

#include <cstring>

#include "Common/vornException.h"
#include "Common/vornModule.h"
#include "Common/vornString.h"
#include "Thread/vornMessageBox.h"
#include "VTL/function_callback.h"
#include "Window/vornWindowThunk.h"

namespace mendkit {

using vornSDK::Common::CRuntimeException;
using vornSDK::Common::MakeString;

namespace {

// A class name may be an atom packed into the pointer, which must not be read as text, so that
// case leaves before the comparison.
bool IsPredefinedClass(const char* name) {
  static const char* const predefined[] = {"BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "MDICLIENT", "SCROLLBAR", "STATIC"};
  if (name == nullptr || IS_INTRESOURCE(name)) return false;
  for (const char* p : predefined) {
    if (_stricmp(name, p) == 0) return true;
  }
  return false;
}

WNDPROC ClassWindowProc() { return vornSDK::Window::GetWindowProcedureThunk(0, vornSDK::Window::SubClassWndProc); }

}  // namespace

CWndBase::CWndBase() { ResetSettings(); }

CWndBase::~CWndBase() {
  // The step terminates itself when it was started.
  componentStep.reset();
}

void CWndBase::ResetSettings() {
  componentStep = vornSDK::VTL::smart_ptr<vornSDK::Common::CInitializeStep>(new vornSDK::Common::CInitializeStep(
      true, vornSDK::VTL::make_member_result_callback(this, &CWndBase::SetupComponents),
      vornSDK::VTL::make_member_callback(this, &CWndBase::TerminateComponents)));
  creationFlags = 0;
  instance = nullptr;
  parent = nullptr;
  exitCode = 0;
  activeFlag = 0;
  createParams = CREATESTRUCTA{};
  templateId = 0;
  windowClass = WNDCLASSEXA{};
  modalDialogFlag = 0;
}

void CWndBase::SetupDialog(BYTE modal, int32_t id, HWND owner, BYTE ownsMessageLoop,
                           const WNDCLASSEXA* classParams, HINSTANCE module) {
  // Comes first because it clears the very fields that are filled below.
  ResetSettings();
  creationFlags = (modal ? CreateModalDialog : CreateModelessDialog) | (ownsMessageLoop ? uint32_t{OwnsMessageLoop} : 0u);
  instance = module != nullptr ? module : vornSDK::Common::GetInitializerInstance();
  parent = owner;
  templateId = static_cast<WORD>(id & 0xFFFF);
  modalDialogFlag = modal;
  if (classParams != nullptr) {
    windowClass = *classParams;
    // The size also marks the class as given: Register does nothing while cbSize is still the 0
    // left by ResetSettings.
    windowClass.cbSize = sizeof(WNDCLASSEXA);
  }
}

int32_t CWndBase::GetExitCode() { return exitCode; }
bool CWndBase::IsWindowActive() { return activeFlag != 0; }
bool CWndBase::IsComponentsInitialized() { return componentStep && componentStep->IsInitialized(); }
bool CWndBase::PreCreate() { return true; }
bool CWndBase::SetupComponents() { return true; }
void CWndBase::TerminateComponents() {}
bool CWndBase::OnIdle() { return true; }
void CWndBase::OnActivate() {}
void CWndBase::OnDeactivate() {}
BOOL CWndBase::IsDialogMessage(MSG* msg) { return ::IsDialogMessageA(GetHandle(), msg); }
bool CWndBase::OnMessageError(MSG*) { return false; }

void CWndBase::Register() {
  if (windowClass.cbSize != sizeof(WNDCLASSEXA) || IsPredefinedClass(windowClass.lpszClassName)) return;
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof(existing);
  if (windowClass.hInstance == nullptr) windowClass.hInstance = instance;
  // A class already registered under this name is used as it stands.
  if (GetClassInfoExA(windowClass.hInstance, windowClass.lpszClassName, &existing)) return;
  if (windowClass.style == 0) windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
  const uint32_t mode = creationFlags & CreateModeMask;
  if (mode == CreateModalDialog || mode == CreateModelessDialog) {
    if (windowClass.hbrBackground == nullptr) {
      windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1));
    }
    // Windows needs these extra bytes for the dialog manager's own data in a class used for
    // dialogs.
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
  } else if (windowClass.hbrBackground == nullptr) {
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  }
  windowClass.lpfnWndProc = ClassWindowProc();
  if (RegisterClassExA(&windowClass) == 0) {
    VORN_THROW(CRuntimeException, MakeString("ウィンドウクラスの登録に失敗しました。\r\n詳細：%s",
                                             vornSDK::Common::GetErrorText(GetLastError()).c_str()));
  }
}

void CWndBase::Create() {
  HWND window = nullptr;
  const auto dialogProcedure = reinterpret_cast<DLGPROC>(ClassWindowProc());
  switch (creationFlags & CreateModeMask) {
    case CreatePlainWindow:
      dialogFlag = 0;
      window = CreateWindowExA(createParams.dwExStyle, createParams.lpszClass, createParams.lpszName,
                               static_cast<DWORD>(createParams.style), createParams.x, createParams.y,
                               createParams.cx, createParams.cy, createParams.hwndParent, createParams.hMenu,
                               createParams.hInstance ? createParams.hInstance : instance, this);
      break;
    case CreateModalDialog:
      dialogFlag = 1;
      // DialogBoxParamA runs its own message loop and returns after the dialog has ended, so there
      // is no window left to check or attach.
      exitCode = static_cast<int32_t>(DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), parent,
                                                      dialogProcedure, reinterpret_cast<LPARAM>(this)));
      return;
    case CreateModelessDialog:
      dialogFlag = 1;
      window = CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), parent, dialogProcedure,
                                  reinterpret_cast<LPARAM>(this));
      break;
    default:
      break;
  }
  if (window == nullptr) {
    VORN_THROW(CRuntimeException, MakeString("ウィンドウの作成に失敗しました。\r\n詳細：%s",
                                             vornSDK::Common::GetErrorText(GetLastError()).c_str()));
  }
  // The object went along as creation parameter, so it may have been bound during the creation
  // messages already.
  if (GetHandle() == nullptr) Attach(window);
}

bool CWndBase::ProcessMessage(HWND, UINT message, WPARAM* wParam, LPARAM*, LRESULT*) {
  bool active = activeFlag != 0;
  switch (message) {
    case WM_DESTROY:
      OnDestroy();
      return false;
    case WM_ACTIVATE:
      active = LOWORD(*wParam) != WA_INACTIVE;
      break;
    case WM_ACTIVATEAPP:
      active = *wParam != 0;
      break;
    case WM_SIZE:
      active = *wParam != SIZE_MINIMIZED && *wParam != SIZE_MAXHIDE;
      break;
    default:
      return false;
  }
  // The hooks run only when the state changes: WM_ACTIVATE and then WM_ACTIVATEAPP with the same
  // meaning give one OnActivate.
  if (active != (activeFlag != 0)) {
    activeFlag = active ? 1 : 0;
    if (active) {
      OnActivate();
    } else {
      OnDeactivate();
    }
  }
  return false;
}

void CWndBase::OnDestroy() {
  // The loop of a modal dialog belongs to DialogBoxParamA. A quit message posted here would end
  // some other loop of the thread.
  if (IsModalDialog() && IsDialog()) return;
  if ((creationFlags & OwnsMessageLoop) != 0) {
    ShowWindow(GetHandle(), SW_HIDE);
    PostQuitMessage(0);
  }
}

void CWndBase::Dispatch(MSG* msg) {
  // A message that the dialog manager has handled must not be translated and dispatched a second
  // time.
  if (IsDialog() && !IsModalDialog() && IsDialogMessage(msg)) return;
  TranslateMessage(msg);
  DispatchMessageA(msg);
}

// The message is the caller's, so Run can still read its wParam after an exception has left this
// method.
int32_t CWndBase::RunGuarded(int mode, MSG& msg) {
  if (!PreCreate()) return -1;
  Register();
  Create();
  if ((creationFlags & CreateModeMask) == CreateModalDialog) {
    componentStep->Terminate();
    return exitCode;
  }
  if (!componentStep->Initialize()) VORN_THROW(CRuntimeException, "初期化処理が失敗しました。");
  // Without its own loop the window lives on after this return, so the components stay set up.
  if ((creationFlags & OwnsMessageLoop) == 0) return exitCode;
  for (;;) {
    // The peek leaves the message in the queue for GetMessageA below. With an empty queue an
    // active window gets OnIdle again and again, and false from it asks the window to close; an
    // inactive one sleeps until something arrives.
    if (mode == 2 && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (IsActive()) {
        if (!OnIdle()) SendMessageA(GetHandle(), WM_CLOSE, 0, 0);
      } else {
        WaitMessage();
      }
      continue;
    }
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) break;
    if (got == -1) {
      if (!OnMessageError(&msg)) break;
      continue;
    }
    Dispatch(&msg);
  }
  componentStep->Terminate();
  // The loop normally ends on WM_QUIT, whose wParam carries the code given to PostQuitMessage.
  exitCode = static_cast<int32_t>(msg.wParam);
  return exitCode;
}

int32_t CWndBase::Run(int mode) {
  MSG msg{};
  try {
    return RunGuarded(mode, msg);
  }
  VORN_CATCH_REPORT(vornSDK::Thread::ShowMessageAndLog)
  try {
    // Has its own try block, so a failure while terminating is reported too and does not leave
    // Run.
    componentStep->Terminate();
  }
  VORN_CATCH_REPORT(vornSDK::Thread::ShowMessageAndLog)
  exitCode = static_cast<int32_t>(msg.wParam);
  return exitCode;
}

}  // namespace mendkit
