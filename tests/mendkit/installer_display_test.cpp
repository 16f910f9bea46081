// One run of the built installer on the display with the GTK desktop: the
// dialog and then the folder chooser appear (kept as screenshots), the user's
// keys come through the X test extension, and cancelling the chooser ends the
// run with nothing installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/mendkit_archive_writer.h"
#include "support/gtk_alone.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "support/wait.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The words xdotool prints for the command (its window ids, one a line).
std::vector<std::string> Xdotool(const std::string& arguments) {
  std::vector<std::string> words;
  FILE* out = popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r");
  if (!out) return words;
  char line[256];
  while (fgets(line, sizeof line, out)) {
    std::string word(line);
    while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.pop_back();
    if (!word.empty()) words.push_back(word);
  }
  pclose(out);
  return words;
}

// Whether the child has ended (it is left to be reaped).
bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// A visible window of the process other than `except`, or "" when the process
// ended without one or at the deadline.
std::string WaitForWindow(pid_t pid, const std::string& except) {
  std::string found;
  vorn_test::WaitUntil(
      [&] {
        if (Ended(pid)) return true;
        for (const std::string& window : Xdotool("search --onlyvisible --pid " + std::to_string(pid)))
          if (window != except) found = window;
        return !found.empty();
      },
      100ms);
  return found;
}

// Real key presses into the window: the pointer over it gives it the keys
// (no window manager on the test display).
void PressKeys(const std::string& window, const std::string& keys) {
  Xdotool("mousemove --window " + window + " 5 5");
  Xdotool("key " + keys);
}

// The exit status of the child, or -1 when it did not end by the deadline (it
// is killed then, after what shows why was kept).
int WaitForExit(pid_t pid, const std::string& errors) {
  const std::optional<int> status = vorn_test::WaitForExit(pid);
  if (!status) {
    vorn_test::KeepWaitEvidence("mendkit_gtk_no_end", errors);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

TEST(InstallerOnTheDisplay, DialogThenFolderChooserAndCancelInstallsNothing) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ASSERT_EQ(std::system("xdotool version >/dev/null 2>&1"), 0) << "xdotool is needed to play the user";

  vorn_test::TempDir dir;
  const fs::path game = dir.Path() / "game";
  fs::create_directories(game / "main");
  for (const char* name : {"tolvek.exe", "setting.exe"}) {
    std::ofstream(game / name) << "#!/bin/sh\ntouch \"$0.ran\"\n";
    fs::permissions(game / name, fs::perms::owner_all, fs::perm_options::replace);
  }
  fs::create_directories(dir.Path() / "Desktop");
  vorn_tools::MendkitArchiveWriter writer;
  writer.AddFolder("main\\");
  writer.AddFile("main\\tk00.exe", vorn_tools::ToBytes("the game program"));
  const fs::path installer = dir.Path() / "installer" / "mendkit";
  fs::create_directories(installer.parent_path());
  vorn_tools::AppendMendkitArchive(MENDKIT_STUB, installer, writer.Body());

  std::vector<std::string> settings = {"VORN_DIALOG_BACKEND=gtk", "VORN_WINDOW_BACKEND=headless",
                                       "XDG_DESKTOP_DIR=" + (dir.Path() / "Desktop").string()};
  for (const auto& [name, value] : vorn_test::GtkAloneSettings) settings.push_back(std::string(name) + "=" + value);
  std::vector<char*> env;
  for (std::string& setting : settings) env.push_back(setting.data());
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    for (const std::string& setting : settings) replaced = replaced || entry.rfind(setting.substr(0, setting.find('=') + 1), 0) == 0;
    if (entry.rfind("VORN_DIALOG_", 0) != 0 && !replaced) env.push_back(*e);
  }
  env.push_back(nullptr);
  const std::string errors = (dir.Path() / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string program = installer.string();
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0);

  const std::string dialog = WaitForWindow(pid, "");
  if (!dialog.empty()) {
    std::this_thread::sleep_for(500ms);  // let it draw
    vorn_test::Screenshot("mendkit_gtk_dialog.png");
    PressKeys(dialog, "Tab space");  // the install button takes the first focus
  }
  if (dialog.empty()) vorn_test::KeepWaitEvidence("mendkit_gtk_no_dialog", errors);
  const std::string chooser = dialog.empty() ? "" : WaitForWindow(pid, dialog);
  if (!dialog.empty() && chooser.empty()) vorn_test::KeepWaitEvidence("mendkit_gtk_no_folder_chooser", errors);
  if (!chooser.empty()) {
    std::this_thread::sleep_for(500ms);
    vorn_test::Screenshot("mendkit_gtk_folder_chooser.png");
    PressKeys(chooser, "Escape");
  }
  const int status = WaitForExit(pid, errors);
  EXPECT_FALSE(dialog.empty()) << "the dialog never appeared";
  EXPECT_FALSE(chooser.empty()) << "the folder chooser never appeared";
  EXPECT_EQ(status, 0) << "the installer did not end by itself";
  EXPECT_FALSE(fs::exists(game / "main" / "tk00.exe"));
  EXPECT_FALSE(fs::exists(game / "tolvek.exe.ran"));
  const std::string stderrText = ReadText(errors);
  for (const char8_t* failure : {u8"アプリケーションの初期化に失敗しました。", u8"作業を中断しました。"})
    EXPECT_EQ(stderrText.find(Utf8(failure)), std::string::npos) << stderrText;
}

}  // namespace
