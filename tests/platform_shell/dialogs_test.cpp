// Program dialogs on the scripted desktop: answers drive the dialog through
// its own procedure, and the transcript shows what it displayed.
#include "scenario.h"
#include "shell_fixture.h"

namespace {

using namespace shell_test;

// Queues the user's answers on a scripted desktop, lets a dialog run, then compares the transcript
// and the choice the dialog made with what was expected. DesktopScope holds the queue and the
// transcript, OpenScenario makes the dialog, RunPump carries it to its end, and g_scenario brings
// the choice back to the test. Answers must be queued before the pump or the modal call starts,
// because a dialog that finds none is closed or destroyed on its own. Tests with their own
// templates register them before they create the dialog.
struct FlowCase {
  const char* name;
  const char* answers;
  int choice;
  std::vector<std::string> expected;  // lines that must be in the transcript
};

TEST(ScriptedDialogsTest, AnswersDriveTheDialogToItsChoice) {
  const FlowCase cases[] = {
      {"install button", "press:1000", 1, {"dialog 102 press 1000"}},
      {"guide button", "press:1001", 2, {"dialog 102 press 1001"}},
      {"title bar close", "close", 0, {"dialog 102 close-button"}},
      {"OK and Cancel change nothing", "press:1;press:2;press:1001", 2,
       {"dialog 102 press 1 refused (missing)", "dialog 102 press 2 refused (missing)", "dialog 102 press 1001"}},
      {"no answer", "", 0, {"dialog 102 no answer: close"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A scope for each turn keeps the queue and transcript of one case out of the next.
    DesktopScope desktop;
    ASSERT_TRUE(desktop->QueueAnswers(c.answers));
    HWND dialog = OpenScenario();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(RunPump(dialog), 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(g_scenario.choice, c.choice);
    // Still 1 in later turns, so the scenario's counters have to start afresh for each case.
    EXPECT_EQ(g_scenario.initCount, 1);
    const auto lines = desktop->Transcript();
    for (const auto& line : c.expected) EXPECT_TRUE(Contains(lines, line)) << line << "\n" << Joined(lines);
    // The expected lines are checked for presence, not order; this pins the closing as the last
    // event.
    EXPECT_EQ(lines.back(), "dialog 102 closed") << Joined(lines);
    // Refused presses use up their answers too: "press:1;press:2;press:1001" leaves nothing
    // queued.
    EXPECT_EQ(desktop->PendingAnswers(), 0u);
  }
}

TEST(ScriptedDialogsTest, TheTranscriptShowsTheDialogAsInitialised) {
  DesktopScope desktop;
  desktop->PressButton(1000);
  HWND dialog = OpenScenario();
  ASSERT_NE(dialog, nullptr);
  RunPump(dialog);
  // The whole transcript is compared, in order, so one extra or missing line fails. A line break
  // in an item's text is written as the characters \r\n, hence the doubled backslashes.
  const std::vector<std::string> expected = {
      "dialog 102 open",
      "dialog 102 caption \"テスト 修正パッチ\"",
      "dialog 102 item 1000 \"修正データをインストールする\" enabled",
      "dialog 102 item 1001 \"案内ページを開く\" enabled",
      "dialog 102 item 1002 \"一行目\\r\\n二行目は長い行で、項目の幅で必ず折り返されます。\\r\\n四行目\" enabled",
      "dialog 102 press 1000",
      "dialog 102 closed",
  };
  std::vector<std::string> utf8;
  for (const auto& line : expected) utf8.push_back(Line(line));
  EXPECT_EQ(desktop->Transcript(), utf8) << Joined(desktop->Transcript());
}

TEST(ScriptedDialogsTest, ChangesAfterInitialisationAreWrittenDown) {
  DesktopScope desktop;
  HWND dialog = OpenScenario();
  ASSERT_NE(dialog, nullptr);
  // These changes come after creation and before the pump, so the transcript must record them as
  // changes on top of the initial listing.
  EnableWindow(GetDlgItem(dialog, 1000), FALSE);
  SetDlgItemTextA(dialog, 1002, "変更");
  ShowWindow(GetDlgItem(dialog, 1001), SW_HIDE);
  SetWindowTextA(dialog, "新題");
  desktop->PressButton(1000);  // disabled: refused
  desktop->PressButton(1001);  // hidden: refused
  // Both presses above are refused and leave the dialog open; without this answer it would end
  // through the no-answer path instead.
  desktop->CloseDialog();
  RunPump(dialog);
  const auto lines = desktop->Transcript();
  for (const char* line :
       {"dialog 102 enable 1000 off", "dialog 102 text 1002 \"変更\"", "dialog 102 show 1001 off",
        "dialog 102 caption \"新題\"", "dialog 102 press 1000 refused (disabled)",
        "dialog 102 press 1001 refused (hidden)", "dialog 102 close-button"})
    EXPECT_TRUE(Contains(lines, line)) << line << "\n" << Joined(lines);
  EXPECT_EQ(g_scenario.choice, 0);
}

// A dialog that will not close when asked is destroyed after a few turns, so
// that a test never hangs on it.
LRESULT CALLBACK StubbornProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // DefWindowProcA would destroy the window on WM_CLOSE, so swallowing the message here is what
  // keeps it open.
  if (message == WM_CLOSE) return 0;
  // The code 3 comes back from RunPump and shows that the pump ended through this window's
  // destruction.
  if (message == WM_DESTROY) PostQuitMessage(3);
  return DefWindowProcA(dialog, message, wParam, lParam);
}

TEST(ScriptedDialogsTest, ADialogThatRefusesToCloseIsDestroyed) {
  static constexpr platform::ResourceDialog dialogs[] = {
      {301, WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 0, 60, 50, "shellTestStubborn", "", 0, nullptr, {}},
  };
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = StubbornProc;
  // A window class used by a dialog template must reserve these bytes for the dialog manager.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "shellTestStubborn";
  RegisterClassExA(&wc);
  DesktopScope desktop;
  platform::RegisterResources({dialogs, {}});
  // The template names the class registered above, so StubbornProc receives the messages and no
  // dialog procedure is given.
  HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(301), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(RunPump(dialog), 3);
  EXPECT_TRUE(Contains(desktop->Transcript(), "dialog 301 no answer: destroyed")) << Joined(desktop->Transcript());
}

TEST(ScriptedDialogsTest, MessageBoxesTakeTheirOwnAnswers) {
  DesktopScope desktop;
  desktop->AnswerBox(IDNO);
  // IDNO is the 7 in the transcript, and MB_YESNO (0x4) with MB_TOPMOST (0x40000) gives the style
  // 0x40004. The second box finds no queued answer and returns IDOK, 1.
  EXPECT_EQ(MessageBoxA(nullptr, "続けますか？", "確認", MB_YESNO | MB_TOPMOST), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "終わり", "確認", MB_OK), IDOK);
  const auto lines = desktop->Transcript();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Line("box caption \"確認\" text \"続けますか？\" style 0x40004 answer 7"));
  EXPECT_EQ(lines[1], Line("box caption \"確認\" text \"終わり\" style 0x0 answer 1 (no answer queued)"));
}

}  // namespace

namespace {

INT_PTR CALLBACK ModalProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == 11) {
    // The 7 given here becomes the return value of DialogBoxParamA.
    EndDialog(dialog, 7);
    return TRUE;
  }
  // TRUE for WM_INITDIALOG leaves the initial focus to the system; FALSE for other messages hands
  // them to the default handling.
  return message == WM_INITDIALOG;
}

TEST(ScriptedDialogsTest, AModalDialogAnswersItsResult) {
  static constexpr platform::ResourceControl controls[] = {
      {11, platform::ControlKind::kDefaultButton, "はい", 4, 4, 40, 14, WS_VISIBLE | WS_TABSTOP},
  };
  static constexpr platform::ResourceDialog dialogs[] = {
      {302, WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 60, 30, nullptr, "確認", 0, nullptr, controls},
  };
  shell_test::DesktopScope desktop;
  platform::RegisterResources({dialogs, {}});
  desktop->PressButton(11);
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(302), nullptr, ModalProc, 0), 7);
  // Queued only after the first dialog has returned, so it can only reach the second. ModalProc
  // has no branch for closing, yet the call answers IDCANCEL.
  desktop->CloseDialog();
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(302), nullptr, ModalProc, 0), IDCANCEL);
  EXPECT_TRUE(shell_test::Contains(desktop->Transcript(), "dialog 302 press 11"));
}

}  // namespace
