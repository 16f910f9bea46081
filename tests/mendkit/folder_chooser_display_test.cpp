// The installer's folder chooser on the display, played by keys as a person
// plays it: the location line opened with Ctrl+L, a folder typed, Enter. A
// typed folder counts as a choice as a click does: OK follows the game-folder
// check (a press of OK installs into a game folder, does nothing on another
// one), and a healthy run writes no GTK or settings warning to the terminal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/mendkit_archive_writer.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What a shell command printed, its last line end removed.
std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
    pclose(pipe);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// One run of the built installer (its archive holds main\tk00.exe) with the
// GTK desktop, its stderr kept; message boxes answer their default on stderr.
class InstallerRun {
 public:
  InstallerRun(const fs::path& folder, const fs::path& desktop) : errors_(folder / "installer-stderr.txt") {
    vorn_tools::MendkitArchiveWriter writer;
    writer.AddFolder("main\\");
    writer.AddFile("main\\tk00.exe", vorn_tools::ToBytes("the patched program"));
    const fs::path installer = folder / "installer" / "mendkit";
    fs::create_directories(installer.parent_path());
    vorn_tools::AppendMendkitArchive(MENDKIT_STUB, installer, writer.Body());
    pid_ = fork();
    if (pid_ == 0) {
      setenv("VORN_DIALOG_BACKEND", "gtk", 1);
      setenv("VORN_WINDOW_BACKEND", "headless", 1);
      setenv("VORN_MESSAGEBOX", "log", 1);
      setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
      // The run is judged without a settings store chosen from outside.
      unsetenv("GSETTINGS_BACKEND");
      if (!freopen(errors_.c_str(), "w", stderr)) _exit(98);
      execl(installer.c_str(), installer.c_str(), static_cast<char*>(nullptr));
      _exit(99);
    }
  }
  ~InstallerRun() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The next window of the run that xdotool sees (the newest one), or "".
  std::string NextWindow() {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
      std::istringstream windows(Output("xdotool search --onlyvisible --pid " + std::to_string(pid_)));
      for (std::string window; std::getline(windows, window);)
        if (!window.empty() && window != last_) return last_ = window;
      std::this_thread::sleep_for(100ms);
    }
    return "";
  }

  // Keys (xdotool's names) or typed text into the window under the pointer.
  void Keys(const std::string& keys) const { Output("xdotool mousemove --window " + last_ + " 5 5 key --delay 60 " + keys); }
  void Type(const std::string& text) const {
    Output("xdotool mousemove --window " + last_ + " 5 5 type --delay 30 '" + text + "'");
  }
  // A click at a point given as parts of the window's width and height.
  void Click(double across, double down) const {
    std::istringstream size(Output("xdotool getwindowgeometry --shell " + last_));
    int width = 0, height = 0;
    for (std::string line; std::getline(size, line);) {
      if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
    }
    Output("xdotool mousemove --window " + last_ + " " + std::to_string(static_cast<int>(width * across)) + " " +
           std::to_string(static_cast<int>(height * down)) + " click 1");
  }
  bool Running() {
    if (ended_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    ended_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  // The exit status, or -1 when the run did not end within a minute.
  int Wait() {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (Running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    return ended_ ? status_ : -1;
  }
  std::string Errors() const {
    std::ifstream in(errors_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path errors_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
  std::string last_;
};

// A folder the game-folder check takes: the start and setting programs and main.
void MakeGame(const fs::path& game) {
  fs::create_directories(game / "main");
  for (const char* name : {"tolvek.exe", "setting.exe"}) {
    std::ofstream(game / name) << "#!/bin/sh\ntouch \"$0.ran\"\n";
    fs::permissions(game / name, fs::perms::owner_all, fs::perm_options::replace);
  }
}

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
    fs::create_directories(dir.Path() / "Desktop");
    const fs::path typed = dir.Path() / c.name;
    if (c.game) MakeGame(typed);
    else fs::create_directories(typed / "main");
    InstallerRun run(dir.Path(), dir.Path() / "Desktop");

    const std::string dialog = run.NextWindow();
    ASSERT_FALSE(dialog.empty()) << "the dialog never appeared\n" << run.Errors();
    std::this_thread::sleep_for(500ms);
    run.Keys("Tab space");  // the install button takes the first focus
    const std::string chooser = run.NextWindow();
    ASSERT_FALSE(chooser.empty()) << "the folder chooser never appeared\n" << run.Errors();
    std::this_thread::sleep_for(500ms);
    run.Keys("ctrl+l");
    run.Type(typed.string());
    run.Keys("Return");
    std::this_thread::sleep_for(1s);
    vorn_test::Screenshot(std::string("mendkit_chooser_typed_") + c.name + ".png");
    // OK sits at the dialog's bottom right.
    run.Click(285.0 / 380, 284.0 / 300);
    std::this_thread::sleep_for(1s);
    if (!c.game) {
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
