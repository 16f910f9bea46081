// The SDK's window: registers its class, creates a top-level window, a modal
// dialog or a modeless dialog from a template, runs the components that live
// as long as the window (as one start step), and pumps messages. In game mode
// (Run(2)) every turn of the pump without a pending message runs one idle call
// while the window is active; an inactive window sleeps until a message comes.
// It can also run itself on a message thread of its own (Start).
#pragma once

#include <windows.h>

#include <cstdint>

#include "Common/vornInitializeStep.h"
#include "Thread/vornEvent.h"
#include "Thread/vornThread.h"
#include "VTL/function_callback.h"
#include "VTL/smart_ptr.h"
#include "Window/vornSubClassWnd.h"

namespace vornSDK::Window {

class CWndBase : public CSubClassWnd {
 public:
  // Low 16 bits of the creation kind, and the own-loop bit.
  static constexpr uint32_t KindWindow = 0x1;
  static constexpr uint32_t KindModalDialog = 0x2;
  static constexpr uint32_t KindModelessDialog = 0x4;
  static constexpr uint32_t OwnMessageLoop = 0x10000;
  // Run modes.
  static constexpr int PlainPump = 1;
  static constexpr int GamePump = 2;

  CWndBase();
  ~CWndBase() override;

  bool Attach(HWND window) override;
  bool Detach() override;
  void EndDialog(INT_PTR result) override;
  void Destroy() override;
  bool IsActive() override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Activation tracking; never reports a message as handled.
  bool ProcessMessage(HWND window, UINT message, WPARAM* wParam, LPARAM* lParam, LRESULT* result) override;
  LRESULT DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  WNDPROC GetWindowProcedure(int32_t procedureId) override;

  virtual int32_t GetResult();
  // Registers, creates, sets the components up and pumps (mode 2: game pump);
  // answers the quit code, a modal dialog's result, or -1 when PreCreate
  // declined.
  virtual int32_t Run(int mode);
  // Run in three parts, for a caller that turns the pump itself (a test that
  // runs a game frame by frame). BeginRun does what Run does before the pump
  // and answers whether the pump is to turn; PumpTurn is one turn of the pump;
  // EndRun does what Run does after the pump and answers Run's result. A
  // failure anywhere is reported as Run reports it and ends the run.
  enum class PumpTurnResult {
    Ended,       // the pump is over (quit, message error or failure)
    Dispatched,  // a waiting message was handled
    Idled,       // no message waited and the window was active: one idle call ran
    Inactive,    // no message waited and the window was inactive (Run waits then)
  };
  bool BeginRun(int mode);
  // With `wait` an inactive window waits for a message, as Run's pump does.
  PumpTurnResult PumpTurn(int mode, bool wait);
  int32_t EndRun();
  // True once the run reported a failure in its box (and ended).
  bool RunFailed() const { return runFailed; }

  // Runs Run(mode) on a message thread (built with `threadArgument` as its
  // terminate time-out) and returns once the window exists.
  virtual bool Start(int mode, DWORD threadArgument);
  // Stops and joins the message thread; answers what its Run returned.
  virtual int32_t Wait();
  virtual bool IsWindowActive();
  virtual bool IsComponentsInitialized();
  virtual bool PreCreate();
  virtual void Register();
  virtual void Create();
  virtual bool SetupComponents();
  virtual void TerminateComponents();
  virtual bool OnIdle();
  virtual void Dispatch(MSG* msg);
  virtual void OnActivate();
  virtual void OnDeactivate();
  virtual void OnDestroy();
  virtual bool PreTranslateDialogMessage(MSG* msg);
  virtual bool OnMessageError(MSG* msg);

  // Resets every creation setting.
  void Clear();
  // A top-level window from these parameters; with class parameters the class
  // is registered (under the creation's class name when it has none).
  void Setup(const CREATESTRUCTA& createParams, const WNDCLASSEXA* classParams, bool ownLoop);
  // Turns the configured window into a dialog of the template.
  void SelectDialog(bool modal, WORD templateId);

  uint32_t GetCreateKind() const { return createKind; }
  HINSTANCE GetInstance() const { return instance; }

 protected:
  uint32_t createKind = 0;
  CREATESTRUCTA createParams{};
  WNDCLASSEXA classParams{};
  HINSTANCE instance = nullptr;
  HWND parentWindow = nullptr;
  int32_t resultValue = 0;
  VTL::smart_ptr<Common::CInitializeStep> componentStep;
  bool windowActive = false;
  Thread::CEvent createdEvent{TRUE, TRUE};
  VTL::smart_ptr<VTL::result_callback<int32_t>> runCallback;
  VTL::smart_ptr<Thread::CThread> messageThread;

 private:
  // Reports the exception being handled, then terminates the components.
  void FailRun(const char* file, long line) noexcept;
  bool HandleMessage(BOOL got);

  bool everAttached = false;
  MSG runMessage{};
  bool runOver = false;
  bool runFailed = false;
  int32_t runResult = 0;
};

}  // namespace vornSDK::Window
