// Real GTK windows on the display: a program dialog and the folder chooser
// appear, answer clicks and selections, are kept as screenshots in
// $VORN_TEST_ARTIFACTS, and are closed by the test itself.
#include <platform/desktop_testing.h>
#include <shlobj.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "scenario.h"
#include "support/gtk_alone.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "shell_fixture.h"

namespace {

using namespace shell_test;
using namespace std::chrono_literals;
using vorn_test::Screenshot;

// Opens real GTK windows and checks both what their widgets show and what the Win32 calls return.
// GtkDesktopTest makes the desktop, or skips when there is no display. PumpUntil keeps messages
// moving until a window is mapped; the test then clicks or closes it and RunPump carries the
// dialog to its end. The folder chooser blocks its caller, so a second thread plays the user
// there, with ChooserRun as the state both sides share.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Pumps the thread's messages until the condition holds (false at the
// deadline, after what shows why was kept).
template <class Condition>
bool PumpUntil(Condition condition) {
  const bool held = vorn_test::WaitUntil([&] {
    MSG msg;
    // Empties the queue before each look at the condition, which may depend on those messages.
    // PeekMessageA does not wait, so an empty queue cannot hold up the deadline.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    return condition();
  });
  if (!held) vorn_test::KeepWaitEvidence("shell_gtk_wait_failed");
  return held;
}

class GtkDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the desktop is made, because GTK reads its environment when it starts.
    for (const auto& [name, value] : vorn_test::GtkAloneSettings) alone_.push_back(std::make_unique<EnvScope>(name, value));
    gtk_ = platform::MakeGtkDesktop();
    // Leaves SetUp with scope_ still null and the test body is not run; TearDown's reset does
    // nothing then.
    if (!gtk_) GTEST_SKIP() << "GTK has no display";
    scope_ = std::make_unique<DesktopScope>(gtk_);
  }
  void TearDown() override { scope_.reset(); }

  // Members are destroyed in reverse order, so the environment settings outlast the desktop that
  // was started under them.
  std::vector<std::unique_ptr<EnvScope>> alone_;
  std::shared_ptr<platform::Desktop> gtk_;
  std::unique_ptr<DesktopScope> scope_;
};

TEST_F(GtkDesktopTest, TheDialogShowsItsTextsAndAnswersAClick) {
  HWND dialog = OpenScenario();
  ASSERT_NE(dialog, nullptr);
  // Creation alone does not put the window on the display; the texts and the picture are taken
  // once it is mapped.
  ASSERT_TRUE(PumpUntil([&] { return platform::testing::GtkDialogMapped(dialog); }));
  EXPECT_EQ(platform::testing::GtkDialogTitle(dialog), U8(u8"テスト 修正パッチ"));
  EXPECT_EQ(platform::testing::GtkControlText(dialog, 1000), U8(u8"修正データをインストールする"));
  // The template's \r\n line breaks reach the widget as plain \n.
  EXPECT_EQ(platform::testing::GtkControlText(dialog, 1002), U8(u8"一行目\n二行目は長い行で、項目の幅で必ず折り返されます。\n四行目"));
  EnableWindow(GetDlgItem(dialog, 1001), FALSE);
  EXPECT_FALSE(platform::testing::GtkControlSensitive(dialog, 1001));
  EnableWindow(GetDlgItem(dialog, 1001), TRUE);
  EXPECT_TRUE(platform::testing::GtkControlSensitive(dialog, 1001));
  // The condition turns true on its 31st call, when ++turns gives 31; the turns before it only
  // pump messages.
  PumpUntil([] {
    static int turns = 0;
    return ++turns > 30;  // let it draw
  });
  for (int id : {1000, 1001, 1002}) EXPECT_TRUE(platform::testing::GtkControlFits(dialog, id)) << id;
  Screenshot("shell_gtk_dialog.png");
  ASSERT_TRUE(platform::testing::ClickGtkControl(dialog, 1000));
  // The click takes effect through the dialog procedure, so choice is read only after the pump has
  // ended.
  EXPECT_EQ(RunPump(dialog), 0);
  EXPECT_EQ(g_scenario.choice, 1);
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(GtkDesktopTest, TextsFitTheirItemsInALargerFont) {
  HWND dialog = OpenScenario(kScenarioLargeFontDialog);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return platform::testing::GtkDialogMapped(dialog); }));
  PumpUntil([] {
    static int turns = 0;
    return ++turns > 30;  // let it lay out
  });
  // The same three items are measured as in the normal dialog; here the larger font could make a
  // text outgrow its item.
  for (int id : {1000, 1001, 1002}) EXPECT_TRUE(platform::testing::GtkControlFits(dialog, id)) << id;
  Screenshot("shell_gtk_dialog_large_font.png");
  ASSERT_TRUE(platform::testing::CloseGtkDialog(dialog));
  EXPECT_EQ(RunPump(dialog), 0);
}

TEST_F(GtkDesktopTest, TheWindowsCloseButtonClosesTheDialog) {
  HWND dialog = OpenScenario();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return platform::testing::GtkDialogMapped(dialog); }));
  ASSERT_TRUE(platform::testing::CloseGtkDialog(dialog));
  EXPECT_EQ(RunPump(dialog), 0);
  EXPECT_EQ(g_scenario.choice, 0);
  EXPECT_FALSE(IsWindow(dialog));
}

// A message box names the game's folder as the folder chooser shows it.
TEST_F(GtkDesktopTest, MessageBoxesShowThePathsTheyNameAsTheChooserDoes) {
  vorn_test::TempDir dir;
  MakeGame(dir, "game");
  EnvScope log("VORN_MESSAGEBOX", "log");  // the box's text, read where the log backend writes it
  const std::string native = (dir.Path() / "game" / "main").string();
  // The text names the folder in Windows form with a backslash after it. The expected output has
  // the native path followed by "/", so that last separator must be converted along with the path.
  const std::string text = "コピー先フォルダ " + Windows(native) + "\\ は読取専用です。\r\n続けますか？";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), "テスト", MB_YESNO | MB_ICONQUESTION | MB_TOPMOST), IDYES);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(Line("コピー先フォルダ ") + native + Line("/ は読取専用です。\r\n続けますか？")), std::string::npos)
      << said;
}

// dialog and ready are read by the user thread while the callback writes them, hence atomic.
// okSensitive and status are written before ready is set, and the test reads them after the join.
struct ChooserRun {
  std::string game;
  std::atomic<HWND> dialog{nullptr};
  std::atomic<bool> ready{false};
  bool okSensitive = false;
  std::string status;
};

std::string PathOf(LPCITEMIDLIST list) {
  char path[MAX_PATH];
  return list && SHGetPathFromIDListA(list, path) ? path : "";
}

int CALLBACK ChooserCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  auto& run = *reinterpret_cast<ChooserRun*>(data);
  if (message == BFFM_INITIALIZED) {
    run.dialog = dialog;
    SetWindowTextA(dialog, "テスト 修正パッチ");
    // TRUE says that lParam is a path string, where FALSE would mean an item id list.
    SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(run.game.c_str()));
    // OK starts disabled, so a sensitive button later proves that the selection branch enabled it.
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  } else if (message == BFFM_SELCHANGED) {
    const std::string path = PathOf(reinterpret_cast<LPCITEMIDLIST>(lParam));
    SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path.c_str()));
    EnableWindow(GetDlgItem(dialog, IDOK), path == run.game);
    if (path == run.game) {
      // Read after EnableWindow above, to see whether the call reached the real GTK button.
      run.okSensitive = platform::testing::GtkControlSensitive(dialog, IDOK);
      run.status = platform::testing::GtkControlText(dialog, platform::kFolderBrowserStatus);
      // Set last: the user thread takes its picture and presses OK as soon as it sees this.
      run.ready = true;
    }
  }
  return 0;
}

TEST_F(GtkDesktopTest, TheFolderChooserFollowsTheSelectionAndAnswersOk) {
  vorn_test::TempDir dir;
  MakeGame(dir, "game");
  std::filesystem::create_directories(dir.Path() / "Desktop");
  EnvScope desktop("XDG_DESKTOP_DIR", (dir.Path() / "Desktop").string());
  ChooserRun run;
  // Filled in before the thread and the browser start, and not changed afterwards, so it needs no
  // lock.
  run.game = Windows((dir.Path() / "game").string());

  // The user's part, from another thread: wait for the game folder to be
  // shown, keep a picture, then press OK (or give up with Cancel).
  std::thread user([&] {
    if (!vorn_test::WaitUntil([&] { return run.ready.load(); }, 20ms))
      vorn_test::KeepWaitEvidence("shell_gtk_no_game_folder");
    if (run.ready) {
      std::this_thread::sleep_for(500ms);
      Screenshot("shell_gtk_folder_chooser.png");
    }
    // Sent in either case: without an OK or Cancel, SHBrowseForFolderA would go on blocking and
    // the join would not be reached. Posting does not wait for the chooser's thread to handle the
    // message.
    PostMessageA(run.dialog, WM_COMMAND, MAKEWPARAM(run.ready ? IDOK : IDCANCEL, BN_CLICKED), 0);
  });
  char name[MAX_PATH] = "";
  BROWSEINFOA info{};
  info.hwndOwner = GetDesktopWindow();
  info.pszDisplayName = name;
  info.lpszTitle = "ゲームのフォルダを選択してください。";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  info.lpfn = ChooserCallback;
  info.lParam = reinterpret_cast<LPARAM>(&run);
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  // Must come before the first ASSERT, which may return from the test; destroying a thread that is
  // still joinable ends the process.
  user.join();
  ASSERT_TRUE(run.ready) << "the chooser never showed the game folder";
  EXPECT_TRUE(run.okSensitive);
  // The callback sent the path in Windows form, but the widget must show the native one with
  // forward slashes.
  EXPECT_EQ(run.status, (dir.Path() / "game").string()) << "the status line shows the path as the desktop writes it";
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(PathOf(chosen), run.game);
  EXPECT_STREQ(name, "game");
  ILFree(chosen);
}

}  // namespace
