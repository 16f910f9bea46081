/*
 * Shows the install dialog and remembers how it ended. A button press records the choice and then
 * sends WM_CLOSE, so buttons and the close box leave by the same path; the caller reads the choice
 * through GetExitCode after Run.
 */
#include "InstallDialog.h"

#include "InstallerResources.h"
#include "InstallerText.h"
#include "Common/vornModule.h"

namespace mendkit {

namespace {

constexpr const char* InstallButtonText = "修正データをインストールする";
constexpr const char* DescriptionText =
    "このアプリケーションは「Tolvek基本パック」に\r\n修正データをインストールする為のものです。\r\n"
    "「Tolvek基本パック」がインストールされていない場合は\r\n「Tolvek基本パック」を先にインストールしてください。";

}  // namespace

CInstallDialog::CInstallDialog() {
  // Must precede LoadIconA and SetupDialog, which look up the icon and the template by id.
  RegisterInstallerResources();
  WNDCLASSEXA description{};
  // The same class name as in the dialog template.
  description.lpszClassName = "tolvekScenario";
  description.hIcon = LoadIconA(vornSDK::Common::GetInitializerInstance(), MAKEINTRESOURCEA(InstallerIconId));
  SetupDialog(0, InstallDialogTemplateId, nullptr, 1, &description, nullptr);
}

LRESULT CInstallDialog::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowTextA(GetHandle(), InstallerTitle);
      SetDlgItemTextA(GetHandle(), InstallButtonId, InstallButtonText);
      SetDlgItemTextA(GetHandle(), DescriptionTextId, DescriptionText);
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == InstallButtonId || LOWORD(wParam) == GuidePageButtonId) {
        endedByButton = 1;
        choice = LOWORD(wParam) == InstallButtonId ? ChoiceInstall : ChoiceGuidePage;
        SendMessageA(GetHandle(), WM_CLOSE, 0, 0);
      }
      break;
    case WM_CLOSE:
      // Without this flag the WM_CLOSE sent by a button would overwrite the choice just recorded.
      if (!endedByButton) choice = ChoiceClosed;
      break;
    default:
      break;
  }
  return DefaultProc(window, message, wParam, lParam);
}

int32_t CInstallDialog::GetExitCode() { return choice; }

}  // namespace mendkit
