// Dialog templates and the backends that show dialogs.
//
// A program registers its dialog templates by resource id, as its resources
// would hold them. DialogBoxParamA and CreateDialogParamA build the dialog
// window and one child window per item in the window table (so that
// GetDlgItem, SetDlgItemTextA, EnableWindow and the dialog procedure work the
// same everywhere), then hand the dialog to the backend chosen for its
// template id, which shows it and turns what the user does into messages.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct DialogItemTemplate {
  WORD id = 0;
  std::string className;  // "BUTTON", "STATIC", ...
  std::string text;       // code page 932
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string className;  // empty: the system dialog class "#32770"
  std::string caption;
  WORD pointSize = 0;
  std::string faceName;
  std::vector<DialogItemTemplate> items;
};

// Replaces a template of the same id.
void RegisterDialogTemplate(WORD id, DialogTemplate dialogTemplate);

// Pixels of a dialog unit (x: 3/2, y: 13/8).
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

// The visible side of dialogs. All calls come on the thread that owns the
// dialog.
class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  // The dialog and its item windows exist and WM_INITDIALOG comes next.
  // Answering false fails the creation (the windows are destroyed again).
  virtual bool Open(HWND dialog, WORD templateId, const DialogTemplate& dialogTemplate) = 0;
  // WM_INITDIALOG has run; the dialog is visible when IsWindowVisible says so.
  virtual void Initialized(HWND dialog) = 0;
  // The text, enabled state or visibility of the dialog or of one of its
  // items (window) changed.
  virtual void Changed(HWND dialog, HWND window) { (void)dialog; (void)window; }
  // The dialog is being destroyed (or a modal dialog has ended).
  virtual void Close(HWND dialog) = 0;
  // Called on every turn of the owning thread's message pump (at least every
  // 10 ms while it waits): delivers the user's actions with PostMessageA or
  // SendMessageA to the dialog.
  virtual void Pump() {}
};

// Chooses the backend for one template id; id 0 chooses it for every template
// without its own. Null removes the choice. Without a backend a dialog cannot
// be created (DialogBoxParamA answers -1, CreateDialogParamA null).
void SetDialogBackend(WORD templateId, std::shared_ptr<DialogBackend> backend);

}  // namespace platform
