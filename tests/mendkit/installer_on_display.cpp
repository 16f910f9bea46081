#include "installer_on_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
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

// The lines xdotool prints for the command (window ids, geometry).
std::vector<std::string> Xdotool(const std::string& arguments) {
  std::vector<std::string> lines;
  FILE* out = popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r");
  if (!out) return lines;
  char line[256];
  while (fgets(line, sizeof line, out)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) lines.push_back(text);
  }
  pclose(out);
  return lines;
}

// The test's environment for the run: the settings replace what the test has
// of them, and a dialog script or settings store of the test's own is left out.
std::vector<std::string> RunEnvironment(const fs::path& desktop, GtkStart gtk) {
  std::vector<std::string> settings = {"VORN_DIALOG_BACKEND=gtk", "VORN_WINDOW_BACKEND=headless",
                                       "VORN_MESSAGEBOX=log", "XDG_DESKTOP_DIR=" + desktop.string()};
  if (gtk == GtkStart::Alone)
    for (const auto& [name, value] : vorn_test::GtkAloneSettings) settings.push_back(std::string(name) + "=" + value);
  std::vector<std::string> left = {"VORN_DIALOG_"};
  if (gtk == GtkStart::ChoosingItsStore) left.push_back("GSETTINGS_BACKEND=");
  for (const std::string& setting : settings) left.push_back(setting.substr(0, setting.find('=') + 1));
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
    std::ofstream(game / name) << "#!/bin/sh\ntouch \"$0.ran\"\n";
    fs::permissions(game / name, fs::perms::owner_all, fs::perm_options::replace);
  }
}

InstallerOnDisplay::InstallerOnDisplay(const fs::path& folder, GtkStart gtk, std::string evidence)
    : errors_(folder / "installer-stderr.txt"), evidence_(std::move(evidence)) {
  vorn_tools::MendkitArchiveWriter writer;
  writer.AddFolder("main\\");
  writer.AddFile("main\\tk00.exe", vorn_tools::ToBytes("the patched program"));
  const fs::path installer = folder / "installer" / "mendkit";
  fs::create_directories(installer.parent_path());
  vorn_tools::AppendMendkitArchive(MENDKIT_STUB, installer, writer.Body());
  fs::create_directories(folder / "Desktop");

  std::vector<std::string> env = RunEnvironment(folder / "Desktop", gtk);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = installer.string();
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    throw std::runtime_error(std::string(__FILE__) + ":" + std::to_string(__LINE__) + ": cannot start " + program);
}

InstallerOnDisplay::~InstallerOnDisplay() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::string InstallerOnDisplay::NextWindow(const std::string& what) {
  std::string found;
  vorn_test::WaitUntil(
      [&] {
        if (!Running()) return true;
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

// The pointer over the window gives it the keys (no window manager on the test
// display).
void InstallerOnDisplay::Keys(const std::string& keys) const {
  Xdotool("mousemove --window " + newest_ + " 5 5 key --delay 60 " + keys);
}

void InstallerOnDisplay::Type(const std::string& text) const {
  Xdotool("mousemove --window " + newest_ + " 5 5 type --delay 30 '" + text + "'");
}

void InstallerOnDisplay::Click(double across, double down) const {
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
  int status = 0;
  const pid_t got = waitpid(pid_, &status, WNOHANG);
  if (got == 0) return true;
  ended_ = true;
  status_ = got == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return false;
}

int InstallerOnDisplay::Wait() {
  if (ended_) return status_;
  const std::optional<int> status = vorn_test::WaitForExit(pid_);
  if (!status) {
    vorn_test::KeepWaitEvidence(evidence_ + "_no_end", errors_);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    ended_ = true;
    return status_ = -1;
  }
  ended_ = true;
  status_ = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  return status_;
}

std::string InstallerOnDisplay::Errors() const {
  std::ifstream in(errors_, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace mendkit_test
