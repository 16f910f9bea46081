// The installer's window base: registration, creation of a plain window or a
// modal or modeless dialog from a template, message routing to the object and
// the message pump, all on the calling thread. The binding of windows to
// objects (subclass records, generated procedures) is the SDK's.
#pragma once

#include <windows.h>

#include <cstdint>

#include "Common/vornInitializeStep.h"
#include "VTL/smart_ptr.h"
#include "Window/vornSubClassWnd.h"

namespace mendkit {

class CWndBase : public vornSDK::Window::CSubClassWnd {
 public:
  enum : uint32_t {
    CreatePlainWindow = 1,
    CreateModalDialog = 2,
    CreateModelessDialog = 4,
    CreateModeMask = 0xFFFF,
    OwnsMessageLoop = 0x10000,
  };

  CWndBase();
  ~CWndBase() override;

  bool ProcessMessage(HWND window, UINT message, WPARAM* wParam, LPARAM* lParam, LRESULT* result) override;

  virtual int32_t GetExitCode();
  // Creates the window and, when it owns the message loop, pumps messages
  // until the quit message (mode 2: the idle pump, any other: the plain one).
  // Failures are shown and logged here; the answer is then the last message's
  // wParam.
  virtual int32_t Run(int mode);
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
  virtual BOOL IsDialogMessage(MSG* msg);
  virtual bool OnMessageError(MSG* msg);

  // Prepares a dialog from template `templateId` (low 16 bits): modal or
  // modeless, owning the message loop or not, with an optional class to
  // register. Instance 0 is the program instance of the SDK initializer.
  void SetupDialog(BYTE modal, int32_t templateId, HWND parent, BYTE ownsMessageLoop,
                   const WNDCLASSEXA* windowClass, HINSTANCE instance);
  void ResetSettings();

  uint32_t GetCreationFlags() const { return creationFlags; }
  HINSTANCE GetInstance() const { return instance; }
  WORD GetTemplateId() const { return templateId; }

 protected:
  uint32_t creationFlags = 0;
  CREATESTRUCTA createParams{};
  WORD templateId = 0;
  WNDCLASSEXA windowClass{};
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;
  int32_t exitCode = 0;
  vornSDK::VTL::smart_ptr<vornSDK::Common::CInitializeStep> componentStep;
  BYTE activeFlag = 0;

 private:
  int32_t RunGuarded(int mode, MSG& msg);
};

}  // namespace mendkit
