/*
 * Runs modal and modeless dialogs from templates registered in code, with scripted commands
 * standing in for a user. A test registers a template under an id, attaches a script to that id,
 * and only then opens the dialog, because opening looks up both. What happened is read back from
 * the script's record, from the message log of the test's own window class, or from globals set by
 * the procedures. Tests that attach a script clear the backend at the end, since registrations are
 * keyed by id and would reach later tests.
 */
#include <gtest/gtest.h>
#include <platform/dialogs.h>
#include <platform/user_testing.h>
#include <windows.h>

#include <string>

#include "test_window.h"

using namespace user_test;

namespace {

constexpr WORD kSystemClassDialog = 200;
constexpr WORD kOwnClassDialog = 201;
constexpr WORD kUnscriptedDialog = 202;

// The class name decides who handles the messages: with the test's own class they go to
// OwnDialogClassProc. Ids 1000 and 1001 are the buttons that the scripts and procedures refer to.
platform::DialogTemplate MakeTemplate(const char* className) {
  platform::DialogTemplate t;
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME;
  t.cx = 178;
  t.cy = 107;
  t.className = className;
  t.items = {
      {1000, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 30, 48, 116, 24},
      {1001, "BUTTON", "開く", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 30, 76, 116, 24},
      {1002, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 7, 8, 164, 35},
  };
  return t;
}

// Carries the init parameter out of the procedure, so the test can compare it with the 77 it
// passed.
LPARAM g_initParam = 0;
INT_PTR CALLBACK EndingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      g_initParam = lParam;
      SetWindowTextA(dialog, "題名");
      SetDlgItemTextA(dialog, 1000, "インストール");
      return TRUE;
    case WM_COMMAND:
      // Checks the control handle as well as the id. The script gives 0 as lParam, so the dialog
      // ends only if the button's handle has been filled in on the way here.
      if (LOWORD(wParam) == 1000 && reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, 1000)) {
        EndDialog(dialog, 5);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

TEST(DialogsTest, AModalDialogRunsItsProcedureWithScriptedCommandsAndAnswersItsResult) {
  platform::RegisterDialogTemplate(kSystemClassDialog, MakeTemplate(""));
  // The first command, 1001, is not handled by EndingProc and leaves the dialog open; the second,
  // 1000, ends it with 5. DialogBoxParamA returns only once the dialog has ended, so the script
  // must be in place before the call.
  auto script = platform::testing::ScriptDialog(
      kSystemClassDialog, {{WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0}, {WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0}});
  const INT_PTR result =
      DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kSystemClassDialog), nullptr, EndingProc, 77);
  EXPECT_EQ(result, 5);
  EXPECT_EQ(g_initParam, 77);
  const auto& seen = script->seen();
  EXPECT_TRUE(seen.opened);
  EXPECT_TRUE(seen.closed);
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, "題名");
  // This text was set during WM_INITDIALOG, while that of 1001 comes straight from the template,
  // so both sources are covered.
  EXPECT_EQ(seen.itemTexts.at(1000), "インストール");
  EXPECT_EQ(seen.itemTexts.at(1001), "開く");
  platform::SetDialogBackend(kSystemClassDialog, nullptr);
}

// A dialog of its own class, as a window object's procedure would run it: the
// class procedure gets every message, WM_INITDIALOG with the init parameter.
LPARAM g_ownInit = 0;
LRESULT CALLBACK OwnDialogClassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back({dialog, message, wParam, lParam});
  if (message == WM_INITDIALOG) {
    g_ownInit = lParam;
    // Disabled here so that the script's record can show the change: 1000 is expected disabled and
    // 1001 enabled.
    EnableWindow(GetDlgItem(dialog, 1000), FALSE);
  }
  // WM_CLOSE goes on to DefWindowProcA, which destroys the window. This is how the modeless dialog
  // ends, as nothing here calls EndDialog.
  if (message == WM_COMMAND && LOWORD(wParam) == 1001) SendMessageA(dialog, WM_CLOSE, 0, 0);
  return DefWindowProcA(dialog, message, wParam, lParam);
}

const char* OwnDialogClass() {
  // The static initialiser runs once, so several tests can ask for the class without registering
  // it twice.
  static const char* name = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = OwnDialogClassProc;
    // A class used for dialogs needs this extra room, where the dialog manager keeps its own data.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = "UserTestOwnDialog";
    RegisterClassExA(&wc);
    return "UserTestOwnDialog";
  }();
  return name;
}

TEST(DialogsTest, AModelessDialogOfItsOwnClassIsDrivenByThePump) {
  OwnDialogClass();
  platform::RegisterDialogTemplate(kOwnClassDialog, MakeTemplate("UserTestOwnDialog"));
  auto script = platform::testing::ScriptDialog(kOwnClassDialog, {{WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0},
                                                                 {WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0}});
  Log().clear();
  // No dialog procedure is given, so the class procedure alone sees WM_INITDIALOG and its
  // parameter 99.
  HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kOwnClassDialog), nullptr, nullptr, 99);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(g_ownInit, 99);
  EXPECT_TRUE(IsWindowVisible(dialog));
  char name[32];
  GetClassNameA(dialog, name, sizeof name);
  EXPECT_STREQ(name, "UserTestOwnDialog");
  MSG msg;
  // Ends when the dialog is gone; the limit of 100 turns stops a dialog that keeps getting
  // messages but never closes.
  for (int turns = 0; IsWindow(dialog) && turns < 100; ++turns) {
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
    // A message that IsDialogMessageA has handled must not be dispatched again, or it would be
    // processed twice.
    if (!IsDialogMessageA(dialog, &msg)) DispatchMessageA(&msg);
  }
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(Received(dialog, WM_COMMAND).size(), 2u) << "IDOK did not end the dialog";
  EXPECT_TRUE(script->seen().closed);
  EXPECT_FALSE(script->seen().itemEnabled.at(1000));
  EXPECT_TRUE(script->seen().itemEnabled.at(1001));
  platform::SetDialogBackend(kOwnClassDialog, nullptr);
}

TEST(DialogsTest, EscapeInADialogIsTheCancelCommand) {
  OwnDialogClass();
  platform::RegisterDialogTemplate(kUnscriptedDialog, MakeTemplate("UserTestOwnDialog"));
  platform::testing::ScriptDialog(kUnscriptedDialog, {});
  Log().clear();
  HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kUnscriptedDialog), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  // Built by hand and never posted, so the result depends on IsDialogMessageA alone and not on the
  // queue.
  MSG msg{dialog, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
  ASSERT_EQ(Received(dialog, WM_COMMAND).size(), 1u);
  EXPECT_EQ(LOWORD(Received(dialog, WM_COMMAND)[0].wParam), IDCANCEL);
  MSG other{nullptr, WM_USER, 0, 0, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageA(dialog, &other)) << "thread messages are not the dialog's";
  DestroyWindow(dialog);
  platform::SetDialogBackend(kUnscriptedDialog, nullptr);
}

// Dialog windows of this process. The window registry is shared between
// processes (EnumWindows and FindWindowA see the dialogs of other test
// processes too), so a test asks only about the windows it could have made.
int OwnDialogCount() {
  struct Count {
    DWORD process;
    int dialogs;
  } count{GetCurrentProcessId(), 0};
  // The lambda captures nothing, as it must convert to a plain callback; the counter travels
  // through the LPARAM instead. It returns TRUE for every window so that the enumeration runs to
  // its end.
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& c = *reinterpret_cast<Count*>(param);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        if (process == c.process && std::string(name) == WC_DIALOG) ++c.dialogs;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count.dialogs;
}

TEST(DialogsTest, WithoutTemplateOrBackendNoDialogIsMade) {
  // Counting before and after makes the last check hold even if other dialogs of this process are
  // open.
  const int dialogsBefore = OwnDialogCount();
  platform::RegisterDialogTemplate(kUnscriptedDialog, MakeTemplate(""));
  // DialogBoxParamA reports failure as -1, whereas CreateDialogParamA below returns a null handle.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kUnscriptedDialog), nullptr, EndingProc, 0), -1)
      << "no backend chosen";
  EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, EndingProc, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

  auto failing = platform::testing::ScriptDialog(kUnscriptedDialog, {});
  failing->FailOpen();
  EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kUnscriptedDialog), nullptr, EndingProc, 0), nullptr);
  EXPECT_EQ(OwnDialogCount(), dialogsBefore) << "the half-made dialog was destroyed";
  platform::SetDialogBackend(kUnscriptedDialog, nullptr);
}

}  // namespace
