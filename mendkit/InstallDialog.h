// The install dialog: tells what the program is for and records the user's
// choice (install, open the guide page, or closed).
#pragma once

#include "vornWndBase.h"

namespace mendkit {

class CInstallDialog : public CWndBase {
 public:
  enum Choice : int32_t { ChoiceClosed = 0, ChoiceInstall = 1, ChoiceGuidePage = 2 };

  // A modeless dialog that owns the message loop; no window until Run.
  CInstallDialog();
  ~CInstallDialog() override = default;

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The choice, not the window's exit code.
  int32_t GetExitCode() override;

 private:
  BYTE endedByButton = 0;
  int32_t choice = ChoiceClosed;
};

}  // namespace mendkit
