// One run of the built installer on the display with the GTK desktop: the
// dialog and then the folder chooser appear (kept as screenshots), the user's
// keys come through the X test extension, and cancelling the chooser ends the
// run with nothing installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "installer_on_display.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(InstallerOnTheDisplay, DialogThenFolderChooserAndCancelInstallsNothing) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_EQ(std::system("xdotool version >/dev/null 2>&1"), 0) << "xdotool is needed to play the user";

  vorn_test::TempDir dir;
  const fs::path game = dir.Path() / "game";
  mendkit_test::MakeGame(game);
  mendkit_test::InstallerOnDisplay run(dir.Path(), mendkit_test::GtkStart::Alone, "mendkit_gtk");

  const std::string dialog = run.NextWindow("dialog");
  if (!dialog.empty()) {
    vorn_test::Screenshot("mendkit_gtk_dialog.png");
    run.Click(0.3, 0.1);    // on its text: the focus
    run.Keys("Tab space");  // the install button takes the first focus
  }
  const std::string chooser = dialog.empty() ? "" : run.NextWindow("folder_chooser");
  if (!chooser.empty()) {
    vorn_test::Screenshot("mendkit_gtk_folder_chooser.png");
    run.Click(0.3, 0.03);  // on the text above the folders
    run.Keys("Escape");
  }
  const int status = run.Wait();
  EXPECT_FALSE(dialog.empty()) << "the dialog never appeared";
  EXPECT_FALSE(chooser.empty()) << "the folder chooser never appeared";
  EXPECT_EQ(status, 0) << "the installer did not end by itself";
  EXPECT_FALSE(fs::exists(game / "main" / "tk00.exe"));
  EXPECT_FALSE(fs::exists(game / "tolvek.exe.ran"));
  const std::string errors = run.Errors();
  for (const char8_t* failure : {u8"アプリケーションの初期化に失敗しました。", u8"作業を中断しました。"})
    EXPECT_EQ(errors.find(Utf8(failure)), std::string::npos) << errors;
}

}  // namespace
