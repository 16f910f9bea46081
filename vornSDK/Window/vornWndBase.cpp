/*
 * Creates a window or dialog and runs its message loop, on the caller's thread through Run or on a
 * separate one through Start. Setup comes first, then SelectDialog if a dialog is wanted. BeginRun
 * creates the window and sets up the components, PumpTurn handles one message or idle step, and
 * EndRun tears down and gives the result; FailRun ends the run when one of them throws. The run
 * fields carry state between these calls, and createdEvent releases the thread waiting in Start.
 */
#include "Window/vornWndBase.h"

#include <cstring>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornModule.h"
#include "Common/vornString.h"
#include "Thread/vornMessageBox.h"
#include "Window/vornWindowUtility.h"

namespace vornSDK::Window {

using Common::CRuntimeException;
using Common::ReportCurrentException;
using Common::WriteLogLine;

CWndBase::CWndBase() { Clear(); }

CWndBase::~CWndBase() {
  // SendMessageA returns after the window's thread has handled WM_CLOSE; WM_QUIT then ends a loop
  // that is still going. Derived parts are already destroyed here, so virtual calls reach this
  // class's versions.
  if (messageThread && messageThread->IsRunning()) {
    if (const HWND window = GetHandle()) SendMessageA(window, WM_CLOSE, 0, 0);
    if (createKind & OwnMessageLoop) PostThreadMessageA(messageThread->GetThreadId(), WM_QUIT, 0, 0);
  }
  Wait();
  messageThread.release();
  runCallback.release();
}

void CWndBase::Clear() {
  try {
    componentStep = VTL::smart_ptr<Common::CInitializeStep>(new Common::CInitializeStep(
        true, VTL::make_member_result_callback(this, &CWndBase::SetupComponents),
        VTL::make_member_callback(this, &CWndBase::TerminateComponents)));
  } catch (...) {
    ReportCurrentException(WriteLogLine, __FILE__, __LINE__);
  }
  createKind = 0;
  instance = nullptr;
  parentWindow = nullptr;
  resultValue = 0;
  windowActive = false;
  // The zero cbSize this leaves in classParams tells Register that no class was given.
  std::memset(&createParams, 0, sizeof createParams);
  std::memset(&classParams, 0, sizeof classParams);
}

void CWndBase::Setup(const CREATESTRUCTA& create, const WNDCLASSEXA* windowClass, bool ownLoop) {
  // Clear and the new createKind drop an earlier SelectDialog, so that call must come after Setup.
  Clear();
  createKind = ownLoop ? (OwnMessageLoop | KindWindow) : KindWindow;
  instance = create.hInstance ? create.hInstance : Common::GetInitializerInstance();
  createParams = create;
  parentWindow = create.hwndParent;
  if (windowClass != nullptr) {
    classParams = *windowClass;
    classParams.cbSize = sizeof(WNDCLASSEXA);
    if (classParams.lpszClassName == nullptr) classParams.lpszClassName = createParams.lpszClass;
    if (createParams.lpszClass == nullptr) createParams.lpszClass = classParams.lpszClassName;
  }
}

// The low 16 bits of createKind hold the kind; the rest is kept. The template id travels in the
// low word of dwExStyle, where Create reads it: 0x00010000 with id 101 becomes 0x00010065.
void CWndBase::SelectDialog(bool modal, WORD templateId) {
  createKind = (createKind & ~0xFFFFu) | (modal ? KindModalDialog : KindModelessDialog);
  createParams.dwExStyle = (createParams.dwExStyle & ~0xFFFFu) | templateId;
}

bool CWndBase::Attach(HWND window) {
  const bool attached = CSubClassWnd::Attach(window);
  if (attached) everAttached = true;
  // Set while the window is still being created, and after a failed attach too, so that Start goes
  // on either way.
  createdEvent.Set();
  return attached;
}

bool CWndBase::Detach() { return CSubClassWnd::Detach(); }

void CWndBase::EndDialog(INT_PTR result) { ::EndDialog(GetHandle(), result); }

void CWndBase::Destroy() { ::DestroyWindow(GetHandle()); }

// In GamePump mode PumpTurn idles only while this is true; an override that returns
// IsWindowActive() pauses the idle steps in the background.
bool CWndBase::IsActive() { return true; }

LRESULT CWndBase::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultProc(window, message, wParam, lParam);
}

// Calls OnActivate or OnDeactivate only when the state changes, so WM_ACTIVATE followed by
// WM_ACTIVATEAPP gives one call. It returns false in each case, which lets WindowProc see the
// message as well.
bool CWndBase::ProcessMessage(HWND, UINT message, WPARAM* wParam, LPARAM*, LRESULT*) {
  bool active = windowActive;
  switch (message) {
    case WM_ACTIVATE: active = LOWORD(*wParam) != WA_INACTIVE; break;
    case WM_ACTIVATEAPP: active = *wParam != 0; break;
    case WM_SIZE: active = *wParam != SIZE_MINIMIZED && *wParam != SIZE_MAXHIDE; break;
    case WM_DESTROY: OnDestroy(); return false;
    default: return false;
  }
  if (active != windowActive) {
    windowActive = active;
    if (active) OnActivate();
    else OnDeactivate();
  }
  return false;
}

LRESULT CWndBase::DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CSubClassWnd::DefaultProc(window, message, wParam, lParam);
}

WNDPROC CWndBase::GetWindowProcedure(int32_t procedureId) { return CSubClassWnd::GetWindowProcedure(procedureId); }

int32_t CWndBase::GetResult() { return resultValue; }

bool CWndBase::IsWindowActive() { return windowActive; }

bool CWndBase::IsComponentsInitialized() { return componentStep && componentStep->IsInitialized(); }

bool CWndBase::PreCreate() { return true; }

void CWndBase::Register() {
  if (classParams.cbSize != sizeof(WNDCLASSEXA)) return;
  if (IsControlClassName(classParams.lpszClassName)) return;
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  // A class that already exists is used as it is, with its own window procedure.
  if (GetClassInfoExA(instance, classParams.lpszClassName, &existing)) return;
  classParams.hInstance = instance;
  if (classParams.style == 0) classParams.style = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
  if (createKind & KindWindow) {
    if (classParams.hbrBackground == nullptr) classParams.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  } else {
    if (classParams.hbrBackground == nullptr)
      classParams.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    // The dialog manager keeps its own data in these extra window bytes.
    classParams.cbWndExtra = DLGWINDOWEXTRA;
  }
  classParams.lpfnWndProc = CSubClassWnd::GetWindowProcedure(0);
  if (RegisterClassExA(&classParams) == 0) {
    VORN_THROW(CRuntimeException,
               std::string("ウィンドウクラスの登録に失敗しました。\r\n詳細：") + Common::GetErrorText(GetLastError()));
  }
}

void CWndBase::Create() {
  HWND window = nullptr;
  const LPCSTR templateName = MAKEINTRESOURCEA(LOWORD(createParams.dwExStyle));
  const auto dialogProcedure = reinterpret_cast<DLGPROC>(CSubClassWnd::GetWindowProcedure(0));
  switch (createKind & 0xFFFFu) {
    case KindWindow:
      dialogFlag = 0;
      if (createParams.hInstance == nullptr) createParams.hInstance = instance;
      // SubClassWndProc takes the object from here on WM_NCCREATE and attaches it.
      createParams.lpCreateParams = this;
      window = CreateWindowExA(createParams.dwExStyle, createParams.lpszClass, createParams.lpszName,
                               static_cast<DWORD>(createParams.style), createParams.x, createParams.y,
                               createParams.cx, createParams.cy, createParams.hwndParent, createParams.hMenu,
                               createParams.hInstance, createParams.lpCreateParams);
      break;
    case KindModalDialog: {
      // A modal dialog's default answer is 0 and its object ends it with
      // EndDialog: the dialog manager does the rest.
      dialogFlag = 1;
      modalDialogFlag = 1;
      // Tells a dialog that ended with -1 from one that was never made: only the first went
      // through Attach.
      everAttached = false;
      const INT_PTR result =
          DialogBoxParamA(instance, templateName, parentWindow, dialogProcedure, reinterpret_cast<LPARAM>(this));
      if (result == -1 && !everAttached) break;  // the dialog could not be made
      resultValue = static_cast<int32_t>(result);
      return;
    }
    case KindModelessDialog:
      dialogFlag = 1;
      window = CreateDialogParamA(instance, templateName, parentWindow, dialogProcedure,
                                  reinterpret_cast<LPARAM>(this));
      break;
    default:
      break;
  }
  if (window == nullptr) {
    VORN_THROW(CRuntimeException,
               std::string("ウィンドウの作成に失敗しました。\r\n詳細：") + Common::GetErrorText(GetLastError()));
  }
  windowHandle.store(window, std::memory_order_release);
}

bool CWndBase::SetupComponents() { return true; }

void CWndBase::TerminateComponents() {}

bool CWndBase::OnIdle() { return true; }

void CWndBase::Dispatch(MSG* msg) {
  // IsDialogMessageA has already translated and dispatched a message it accepts, so that message
  // must not be dispatched again.
  if (dialogFlag && PreTranslateDialogMessage(msg)) return;
  TranslateMessage(msg);
  DispatchMessageA(msg);
}

void CWndBase::OnActivate() {}

void CWndBase::OnDeactivate() {}

void CWndBase::OnDestroy() {
  if (createKind & OwnMessageLoop) {
    ShowWindow(GetHandle(), SW_HIDE);
    PostQuitMessage(0);
  }
}

bool CWndBase::PreTranslateDialogMessage(MSG* msg) { return IsDialogMessageA(GetHandle(), msg) != FALSE; }

bool CWndBase::OnMessageError(MSG*) { return false; }

// BeginRun returns true only when the object has its own loop. On its other paths the run is
// already over and EndRun just hands back runResult.
int32_t CWndBase::Run(int mode) {
  if (BeginRun(mode)) {
    while (PumpTurn(mode, true) != PumpTurnResult::Ended) {
    }
  }
  return EndRun();
}

bool CWndBase::BeginRun(int mode) {
  (void)mode;
  std::memset(&runMessage, 0, sizeof runMessage);
  runOver = false;
  runFailed = false;
  runResult = 0;
  try {
    if (!PreCreate()) {
      createdEvent.Set();  // a Start waiting for the window must not wait forever
      runOver = true;
      runResult = -1;
      return false;
    }
    Register();
    Create();
    if (createKind & KindModalDialog) {
      componentStep->Terminate();
      runOver = true;
      runResult = resultValue;
      return false;
    }
    if (!componentStep->Initialize()) VORN_THROW(CRuntimeException, "初期化処理が失敗しました。");
    // Without its own loop the window relies on the creating thread to pump messages. The
    // components stay set up, because EndRun returns early once runOver is set.
    if (!(createKind & OwnMessageLoop)) {
      createdEvent.Set();
      runOver = true;
      runResult = resultValue;
      return false;
    }
    return true;
  } catch (...) {
    FailRun(__FILE__, __LINE__);
  }
  return false;
}

// GetMessageA gives 0 for WM_QUIT and -1 for an error; after an error the loop goes on only if
// OnMessageError returns true.
bool CWndBase::HandleMessage(BOOL got) {
  if (got == 0) return false;
  if (got > 0) {
    Dispatch(&runMessage);
    return true;
  }
  return OnMessageError(&runMessage);
}

CWndBase::PumpTurnResult CWndBase::PumpTurn(int mode, bool wait) {
  if (runOver) return PumpTurnResult::Ended;
  try {
    if (mode == GamePump) {
      // PM_NOREMOVE only looks, so GetMessageA is called when there is something to take and does
      // not hold up the idle steps.
      if (PeekMessageA(&runMessage, nullptr, 0, 0, PM_NOREMOVE)) {
        if (HandleMessage(GetMessageA(&runMessage, nullptr, 0, 0))) return PumpTurnResult::Dispatched;
        return PumpTurnResult::Ended;
      }
      if (IsActive()) {
        // A false OnIdle only asks the window to close; the loop ends later, on the WM_QUIT that
        // OnDestroy posts.
        if (!OnIdle()) SendMessageA(GetHandle(), WM_CLOSE, 0, 0);
        return PumpTurnResult::Idled;
      }
      // Sleeps until a message comes, so an inactive window does not spin; without `wait` the
      // caller gets control back at once.
      if (wait) WaitMessage();
      return PumpTurnResult::Inactive;
    }
    if (HandleMessage(GetMessageA(&runMessage, nullptr, 0, 0))) return PumpTurnResult::Dispatched;
    return PumpTurnResult::Ended;
  } catch (...) {
    FailRun(__FILE__, __LINE__);
  }
  return PumpTurnResult::Ended;
}

int32_t CWndBase::EndRun() {
  if (runOver) return runResult;
  try {
    componentStep->Terminate();
    // The last message is normally WM_QUIT, whose wParam is the exit code: PostQuitMessage(3)
    // gives 3.
    resultValue = static_cast<int32_t>(runMessage.wParam);
    runOver = true;
    runResult = resultValue;
    return runResult;
  } catch (...) {
    FailRun(__FILE__, __LINE__);
  }
  return runResult;
}

// Must be called inside a catch block, as it reports the current exception. A second failure
// during clean-up goes to the log only, and the run is marked over in both cases.
void CWndBase::FailRun(const char* file, long line) noexcept {
  runFailed = true;
  ReportCurrentException(Thread::ShowMessageAndLog, file, line);
  try {
    createdEvent.Set();
    componentStep->Terminate();
  } catch (...) {
    ReportCurrentException(WriteLogLine, __FILE__, __LINE__);
  }
  runOver = true;
  runResult = static_cast<int32_t>(runMessage.wParam);
}

bool CWndBase::Start(int mode, DWORD threadArgument) {
  try {
    // Reset before the thread starts; done later, it could wipe out a Set the thread had already
    // made.
    createdEvent.Reset();
    runCallback = VTL::make_member_result_callback(this, &CWndBase::Run, mode);
    messageThread = VTL::smart_ptr<Thread::CThread>(new Thread::CThread(threadArgument));
    if (!messageThread->Start(runCallback, 0, 0)) {
      messageThread.release();
      runCallback.release();
      return false;
    }
    // Attach, BeginRun or FailRun sets the event, so true means that the thread got that far, not
    // that a window exists.
    WaitForSingleObject(createdEvent.GetHandle(), INFINITE);
    return true;
  } catch (...) {
    ReportCurrentException(WriteLogLine, __FILE__, __LINE__);
  }
  try {
    createdEvent.Set();
  } catch (...) {
    ReportCurrentException(WriteLogLine, __FILE__, __LINE__);
  }
  return false;
}

int32_t CWndBase::Wait() {
  if (messageThread) {
    // The thread is dealt with before its callback is read and released. A later Wait finds
    // neither and returns the stored value.
    messageThread->TerminateDefault();
    messageThread.release();
  }
  if (runCallback) {
    resultValue = runCallback->result;
    runCallback.release();
  }
  return resultValue;
}

}  // namespace vornSDK::Window
