// The installer's folder chooser on the display, played by keys as a person
// plays it: a click into the window gives it the focus (no window manager on
// the test display), a folder is typed into the location line (opened with
// Ctrl+L, or by the typed "/" itself), Enter. A typed folder counts as a
// choice as a click does: OK follows the game-folder check (a press of OK
// installs into a game folder, does nothing on another one), and a healthy run
// writes no GTK, GLib or settings complaint to the terminal, also when the
// chooser opens on no folder (no desktop folder) and the location line comes
// into view only as the keys arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "installer_on_display.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using mendkit_test::DesktopFolder;

namespace {

// The lines of stderr in which GTK, GDK or GLib complain ("Gtk-CRITICAL **",
// "GLib-GObject-WARNING **", ...), or the settings store does.
std::vector<std::string> Complaints(const std::string& errors) {
  std::vector<std::string> lines;
  std::istringstream in(errors);
  for (std::string line; std::getline(in, line);)
    if (line.find("-CRITICAL **") != std::string::npos || line.find("-WARNING **") != std::string::npos ||
        line.find("dconf") != std::string::npos)
      lines.push_back(line);
  return lines;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FolderChooserOnTheDisplay, ATypedFolderIsChosenAsAClickChoosesIt) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_EQ(std::system("xdotool version >/dev/null 2>&1"), 0) << "xdotool is needed to play the user";
  struct Case {
    const char* name;
    bool game;              // the typed folder holds the game
    DesktopFolder desktop;  // the chooser starts there, or on no folder
    const char* open;       // the keys that open the location line ("": the typed "/")
  };
  const Case cases[] = {
      {"game", true, DesktopFolder::kThere, "ctrl+l"},
      {"other", false, DesktopFolder::kThere, "ctrl+l"},
      {"game_from_no_folder", true, DesktopFolder::kMissing, ""},
      {"game_from_no_folder_by_ctrl_l", true, DesktopFolder::kMissing, "ctrl+l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vorn_test::TempDir dir;
    const fs::path typed = dir.Path() / c.name;
    if (c.game) mendkit_test::MakeGame(typed);
    else fs::create_directories(typed / "main");
    // The run is judged without a settings store chosen from outside: with no
    // session bus the installer picks one itself, and nothing complains.
    mendkit_test::InstallerOnDisplay run(dir.Path(), mendkit_test::GtkStart::ChoosingItsStore,
                                         std::string("mendkit_chooser_") + c.name, c.desktop);

    ASSERT_FALSE(run.NextWindow("dialog").empty()) << "the dialog never appeared\n" << run.Errors();
    run.Click(0.3, 0.1);    // on its text
    run.Keys("Tab space");  // the install button takes the first focus
    ASSERT_FALSE(run.NextWindow("folder_chooser").empty()) << "the folder chooser never appeared\n" << run.Errors();
    run.Click(0.3, 0.03);  // on the text above the folders
    if (*c.open) run.Keys(c.open);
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
    EXPECT_EQ(fs::exists(typed / "main" / "tk00.exe"), c.game) << "the folder typed was chosen\n" << run.Errors();
    EXPECT_EQ(Complaints(run.Errors()), std::vector<std::string>{}) << run.Errors();
    // The game it started has the environment the installer was started
    // with: no settings store chosen for the installer's own GTK.
    if (c.game) {
      const std::string environment = Read(typed / "tolvek.exe.env");
      EXPECT_FALSE(environment.empty()) << "the game was not started";
      EXPECT_EQ(environment.find("GSETTINGS_BACKEND="), std::string::npos) << environment;
    }
  }
}

}  // namespace
