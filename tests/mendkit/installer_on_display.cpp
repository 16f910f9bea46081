/*
 * Packs an archive onto the installer stub, spawns the result as a child process and plays the
 * user through xdotool commands run in a shell. The constructor has started the child by the time
 * it returns. NextWindow must then find a window before Click is used, because Click measures and
 * targets the newest one found. Whichever of Running, NextWindow or Wait first sees the child end
 * records it through Settle; from then on the stored status answers and the process id is left
 * alone.
 */
#include "installer_on_display.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "formats/mendkit_archive_writer.h"
#include "support/gtk_alone.h"
#include "support/wait.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace mendkit_test {
namespace {

// The lines xdotool prints for the command (window ids, geometry), through
// the file `out`.
std::vector<std::string> RunXdotool(const std::string& arguments, const fs::path& out, const std::string& evidence) {
  // The exit status of xdotool is not looked at: a search without a match simply gives an empty
  // list. The redirection empties `out` on each call, so lines of an earlier command cannot be
  // read again.
  vorn_test::RunShell("xdotool " + arguments + " > '" + out.string() + "' 2>/dev/null",
                      evidence + "_xdotool_no_end");
  std::vector<std::string> lines;
  std::ifstream in(out);
  for (std::string text; std::getline(in, text);) {
    while (!text.empty() && text.back() == '\r') text.pop_back();
    // Blank lines are dropped because NextWindow takes an empty string to mean that no window was
    // found.
    if (!text.empty()) lines.push_back(text);
  }
  return lines;
}

// The test's environment for the run: the settings replace what the test has
// of them, and a dialog script or settings store of the test's own is left out.
std::vector<std::string> RunEnvironment(const fs::path& desktop, GtkStart gtk) {
  std::vector<std::string> settings = {"VORN_DIALOG_BACKEND=gtk", "VORN_WINDOW_BACKEND=headless",
                                       "VORN_MESSAGEBOX=log", "XDG_DESKTOP_DIR=" + desktop.string()};
  if (gtk == GtkStart::Alone)
    for (const auto& [name, value] : vorn_test::GtkAloneSettings) settings.push_back(std::string(name) + "=" + value);
  // This prefix has no "=", so it matches every variable whose name starts with it,
  // VORN_DIALOG_ANSWERS for example.
  std::vector<std::string> left = {"VORN_DIALOG_"};
  if (gtk == GtkStart::ChoosingItsStore) left.push_back("GSETTINGS_BACKEND=");
  // The cut keeps the "=", so "XDG_DESKTOP_DIR=/x/Desktop" gives "XDG_DESKTOP_DIR=" and a longer
  // name with the same beginning is not left out by mistake.
  for (const std::string& setting : settings) left.push_back(setting.substr(0, setting.find('=') + 1));
  // The settings go in before the filter below, which would otherwise drop VORN_DIALOG_BACKEND=gtk
  // by its own prefix.
  std::vector<std::string> env = settings;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool leave = false;
    for (const std::string& start : left) leave = leave || entry.rfind(start, 0) == 0;
    if (!leave) env.push_back(entry);
  }
  return env;
}

}  // namespace

void MakeGame(const fs::path& game) {
  fs::create_directories(game / "main");
  for (const char* name : {"tolvek.exe", "setting.exe"}) {
    // The temporary stream closes at the end of this statement, so the script is whole on disk
    // before it can be run.
    std::ofstream(game / name) << "#!/bin/sh\nenv > \"$0.env\"\ntouch \"$0.ran\"\n";
    fs::permissions(game / name, fs::perms::owner_all, fs::perm_options::replace);
  }
}

InstallerOnDisplay::InstallerOnDisplay(const fs::path& folder, GtkStart gtk, std::string evidence,
                                       DesktopFolder desktop)
    : errors_(folder / "installer-stderr.txt"), xdotoolOut_(folder / "xdotool-out.txt"), evidence_(std::move(evidence)) {
  vorn_tools::MendkitArchiveWriter writer;
  writer.AddFolder("main\\");
  writer.AddFile("main\\tk00.exe", vorn_tools::ToBytes("the patched program"));
  const fs::path installer = folder / "installer" / "mendkit";
  fs::create_directories(installer.parent_path());
  vorn_tools::AppendMendkitArchive(MENDKIT_STUB, installer, writer.Body());
  if (desktop == DesktopFolder::kThere) fs::create_directories(folder / "Desktop");

  std::vector<std::string> env = RunEnvironment(folder / "Desktop", gtk);
  // These pointers lead into the strings of `env`, which must neither change nor go away before
  // posix_spawn has returned. The null pointer ends the list.
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = installer.string();
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is opened in the child only; the test's own stderr stays where it is.
  posix_spawn_file_actions_addopen(&actions, 2, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number. Throwing here skips the destructor, which is right as
  // there is no child to end.
  if (spawned != 0)
    throw std::runtime_error(std::string(__FILE__) + ":" + std::to_string(__LINE__) + ": cannot start " + program);
}

InstallerOnDisplay::~InstallerOnDisplay() {
  // Once the end was recorded, the system may give the number to another process, so it must not
  // be ended again.
  if (pid_ > 0 && !ended_) vorn_test::EndChild(pid_);
}

std::vector<std::string> InstallerOnDisplay::Xdotool(const std::string& arguments) const {
  return RunXdotool(arguments, xdotoolOut_, evidence_);
}

std::string InstallerOnDisplay::NextWindow(const std::string& what) {
  std::string found;
  vorn_test::WaitUntil(
      [&] {
        // The end of the run stops the wait early with `found` still empty, which is handled like
        // the deadline below.
        if (!Running()) return true;
        // When several new windows are there, the last one printed wins. The others stay out of
        // seen_, so a later call can still return them.
        for (const std::string& window : Xdotool("search --onlyvisible --pid " + std::to_string(pid_)))
          if (!seen_.count(window)) found = window;
        return !found.empty();
      },
      100ms);
  if (found.empty()) {
    vorn_test::KeepWaitEvidence(evidence_ + "_no_" + what, errors_);
    return "";
  }
  seen_.insert(found);
  newest_ = found;
  // A window just mapped draws and sets its focus in its first frames; keys or
  // a screenshot taken before then are lost on it.
  std::this_thread::sleep_for(500ms);
  return found;
}

void InstallerOnDisplay::Keys(const std::string& keys) const { Xdotool("key --delay 60 " + keys); }

void InstallerOnDisplay::Type(const std::string& text) const { Xdotool("type --delay 30 '" + text + "'"); }

void InstallerOnDisplay::Click(double across, double down) const {
  // Both stay 0 when no geometry is printed, and the click then goes to the window's corner. With
  // WIDTH=400, 0.3 across becomes 120.
  int width = 0, height = 0;
  for (const std::string& line : Xdotool("getwindowgeometry --shell " + newest_)) {
    if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
  }
  Xdotool("mousemove --window " + newest_ + " " + std::to_string(static_cast<int>(width * across)) + " " +
          std::to_string(static_cast<int>(height * down)) + " click 1");
}

bool InstallerOnDisplay::Running() {
  if (ended_) return false;
  return !Settle(vorn_test::PollChild(pid_));
}

int InstallerOnDisplay::Wait() {
  if (ended_) return status_;
  Settle(vorn_test::WaitForExit(pid_, evidence_ + "_no_end", errors_));
  return status_;
}

bool InstallerOnDisplay::Settle(const vorn_test::ChildEnd& end) {
  if (end.outcome == vorn_test::ChildOutcome::kRunning) return false;
  ended_ = true;
  // Any negative code is stored as -1, the one value that Wait's callers have to test for.
  status_ = end.Code() >= 0 ? end.Code() : -1;
  return true;
}

std::string InstallerOnDisplay::Errors() const {
  std::ifstream in(errors_, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace mendkit_test
