#include "InstallerResources.h"

#include <platform/dialogs.h>

#include <mutex>

namespace mendkit {

void RegisterInstallerResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_CENTER | DS_MODALFRAME |
                   DS_SETFONT;
    dialog.x = 0;
    dialog.y = 0;
    dialog.cx = 178;
    dialog.cy = 107;
    dialog.className = "tolvekScenario";
    dialog.pointSize = 9;
    dialog.faceName = "ＭＳ Ｐゴシック";
    const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    dialog.items = {
        {InstallButtonId, "BUTTON", "", button, 0, 30, 48, 116, 24},
        {GuidePageButtonId, "BUTTON", "基本パックダウンロードサイトを開く", button, 0, 30, 76, 116, 24},
        {DescriptionTextId, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 7, 8, 164, 35},
    };
    platform::RegisterDialogTemplate(InstallDialogTemplateId, std::move(dialog));
  });
}

}  // namespace mendkit
