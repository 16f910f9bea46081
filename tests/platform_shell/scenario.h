// A small program dialog as the installer builds one: a class of its own
// with an icon, a modeless dialog from resource template 102, texts set at
// WM_INITDIALOG, two buttons that record a choice and close the dialog.
#pragma once

#include <platform/resources.h>
#include <windows.h>

namespace shell_test {

constexpr WORD kScenarioDialog = 102;
constexpr WORD kScenarioIcon = 101;
constexpr WORD kScenarioLargeFontDialog = 103;

inline constexpr platform::ResourceControl kScenarioControls[] = {
    {1000, platform::ControlKind::kButton, nullptr, 30, 48, 116, 24, WS_VISIBLE | WS_TABSTOP},
    {1001, platform::ControlKind::kButton, "案内ページを開く", 30, 76, 116, 24, WS_VISIBLE | WS_TABSTOP},
    {1002, platform::ControlKind::kText, nullptr, 7, 8, 164, 35, WS_VISIBLE | WS_GROUP},
};
inline constexpr platform::ResourceDialog kScenarioDialogs[] = {
    {kScenarioDialog, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_CENTER | DS_MODALFRAME |
                          DS_SETFONT,
     0, 0, 0, 178, 107, "shellTestScenario", "", 9, "ＭＳ Ｐゴシック", kScenarioControls},
    // The same dialog in a larger font: its dialog units grow with it.
    {kScenarioLargeFontDialog,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 178, 107,
     "shellTestScenario", "", 14, "ＭＳ Ｐゴシック", kScenarioControls},
};
// A 32 x 32 icon: a blue square with a white frame.
inline constexpr uint32_t kScenarioPalette[] = {0xFFFFFFFF, 0xFF2050C0};
struct ScenarioPixels {
  uint8_t bytes[32 * 32];
  constexpr ScenarioPixels() : bytes() {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) bytes[y * 32 + x] = (x < 3 || y < 3 || x > 28 || y > 28) ? 0 : 1;
  }
};
inline constexpr ScenarioPixels kScenarioPixels{};
inline constexpr platform::ResourceIcon kScenarioIcons[] = {
    {kScenarioIcon, 32, 32, kScenarioPalette, kScenarioPixels.bytes},
};
inline constexpr platform::ResourceTable kScenarioResources{kScenarioDialogs, kScenarioIcons};

struct Scenario {
  int choice = 0;
  bool endedByButton = false;
  int initCount = 0;
};
inline Scenario g_scenario;

inline LRESULT CALLBACK ScenarioProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ++g_scenario.initCount;
      SetWindowTextA(dialog, "テスト 修正パッチ");
      SetDlgItemTextA(dialog, 1000, "修正データをインストールする");
      SetDlgItemTextA(dialog, 1002, "一行目\r\n二行目は長い行で、項目の幅で必ず折り返されます。\r\n四行目");
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == 1000 || LOWORD(wParam) == 1001) {
        g_scenario.endedByButton = true;
        g_scenario.choice = LOWORD(wParam) == 1000 ? 1 : 2;
        SendMessageA(dialog, WM_CLOSE, 0, 0);
      }
      break;
    case WM_CLOSE:
      if (!g_scenario.endedByButton) g_scenario.choice = 0;
      break;
    case WM_DESTROY:
      ShowWindow(dialog, SW_HIDE);
      PostQuitMessage(0);
      break;
    default:
      break;
  }
  return DefWindowProcA(dialog, message, wParam, lParam);
}

// Registers the resources and the class (once), resets the choice and
// creates the dialog.
inline HWND OpenScenario(WORD templateId = kScenarioDialog) {
  static const bool registered = [] {
    platform::RegisterResources(kScenarioResources);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ScenarioProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(kScenarioIcon));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    wc.lpszClassName = "shellTestScenario";
    return RegisterClassExA(&wc) != 0;
  }();
  if (!registered) return nullptr;
  g_scenario = Scenario{};
  return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(templateId), nullptr, nullptr, 0);
}

}  // namespace shell_test
