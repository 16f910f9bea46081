// The installer's folder chooser on the display, played by keys as a person
// plays it: the location line opened with Ctrl+L, a folder typed, Enter. A
// typed folder counts as a choice as a click does: OK follows the game-folder
// check (a press of OK installs into a game folder, does nothing on another
// one), and a healthy run writes no GTK or settings warning to the terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "installer_on_display.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

TEST(FolderChooserOnTheDisplay, ATypedFolderIsChosenAsAClickChoosesIt) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_EQ(std::system("xdotool version >/dev/null 2>&1"), 0) << "xdotool is needed to play the user";
  struct Case {
    const char* name;
    bool game;  // the typed folder holds the game
  };
  for (const Case& c : {Case{"game", true}, Case{"other", false}}) {
    SCOPED_TRACE(c.name);
    vorn_test::TempDir dir;
    const fs::path typed = dir.Path() / c.name;
    if (c.game) mendkit_test::MakeGame(typed);
    else fs::create_directories(typed / "main");
    // The run is judged without a settings store chosen from outside: with no
    // session bus the installer picks one itself, and nothing complains.
    mendkit_test::InstallerOnDisplay run(dir.Path(), mendkit_test::GtkStart::ChoosingItsStore,
                                         std::string("mendkit_chooser_") + c.name);

    ASSERT_FALSE(run.NextWindow("dialog").empty()) << "the dialog never appeared\n" << run.Errors();
    run.Keys("Tab space");  // the install button takes the first focus
    ASSERT_FALSE(run.NextWindow("folder_chooser").empty()) << "the folder chooser never appeared\n" << run.Errors();
    run.Keys("ctrl+l");
    run.Type(typed.string());
    run.Keys("Return");
    std::this_thread::sleep_for(1s);  // let it draw the typed folder
    vorn_test::Screenshot(std::string("mendkit_chooser_typed_") + c.name + ".png");
    // OK sits at the dialog's bottom right.
    run.Click(285.0 / 380, 284.0 / 300);
    if (!c.game) {
      // Nothing shows that OK did nothing: the run is given the time it would
      // take to end.
      std::this_thread::sleep_for(1s);
      EXPECT_TRUE(run.Running()) << "OK was pressed on a folder without the game\n" << run.Errors();
      run.Keys("Escape");
    }
    EXPECT_EQ(run.Wait(), 0) << run.Errors();
    EXPECT_EQ(fs::exists(typed / "main" / "tk00.exe"), c.game) << run.Errors();
    const std::string errors = run.Errors();
    for (const char* warning : {"Gtk-CRITICAL", "Gtk-WARNING", "dconf"})
      EXPECT_EQ(errors.find(warning), std::string::npos) << errors;
  }
}

}  // namespace
