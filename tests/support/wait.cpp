#include "support/wait.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace vorn_test {

bool WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds step, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(step);
  }
}

bool WaitForInput(int fd, const std::string& evidence) {
  pollfd ready{fd, POLLIN, 0};
  const int deadline = static_cast<int>(std::chrono::milliseconds(kWaitDeadline).count());
  int got = 0;
  do got = poll(&ready, 1, deadline);
  while (got < 0 && errno == EINTR);
  if (got == 1) return true;
  KeepWaitEvidence(evidence);
  return false;
}

namespace {

// The text inside single quotes of the shell.
std::string Quoted(const std::string& text) {
  std::string quoted;
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted;
}

// Runs a shell command for the evidence; its own failure is written beside it.
// It is given a time of its own: a display that hangs a test may hang a
// screenshot of it too.
void RunInto(const std::string& command, const std::filesystem::path& folder) {
  const std::string full = "timeout -k 5 30 sh -c '" + Quoted(command) + "' 2>>'" +
                           (folder / "evidence-errors.txt").string() + "'";
  if (std::system(full.c_str()) != 0) std::ofstream(folder / "evidence-errors.txt", std::ios::app) << "failed: " << command << "\n";
}

}  // namespace

std::filesystem::path KeepWaitEvidence(const std::string& what, const std::filesystem::path& childStderr) {
  const char* artefacts = std::getenv("VORN_TEST_ARTIFACTS");
  if (!artefacts || !*artefacts) return {};
  const std::filesystem::path folder = std::filesystem::path(artefacts) / what;
  std::filesystem::create_directories(folder);
  std::error_code ignored;
  if (!childStderr.empty()) {
    std::filesystem::copy_file(childStderr, folder / "stderr.txt", std::filesystem::copy_options::overwrite_existing,
                               ignored);
    if (ignored) std::ofstream(folder / "stderr.txt") << "no stderr at " << childStderr << ": " << ignored.message() << "\n";
  }
  // What each process of the test's session waits in (a child stuck at its
  // start shows where). A session led from outside the test's pid namespace
  // has no number inside it (getsid answers 0): then every process is listed.
  const pid_t session = getsid(0);
  const std::string which = session > 0 ? "-s " + std::to_string(session) : std::string("-e");
  RunInto("ps -o pid,ppid,pgid,stat,etime,time,wchan:24,args " + which + " > '" + (folder / "processes.txt").string() +
              "'",
          folder);
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    const std::string dir = "'" + folder.string() + "'";
    RunInto("import -window root " + dir + "/screen.png", folder);
    // Every window with its name, owner and place; "visible" is what a search
    // with --onlyvisible (as the tests' searches) finds.
    RunInto("visible=$(xdotool search --onlyvisible --name '' 2>/dev/null); "
            "for w in $(xdotool search --name '' 2>/dev/null); do "
            "v=$(echo \"$visible\" | grep -qx \"$w\" && echo visible || echo hidden); "
            "echo \"$w $v pid=$(xdotool getwindowpid $w 2>/dev/null) name=$(xdotool getwindowname $w 2>/dev/null)"
            " $(xdotool getwindowgeometry $w 2>/dev/null | tr '\\n' ' ')\"; done > " + dir + "/windows.txt",
            folder);
  }
  if (std::filesystem::is_empty(folder / "evidence-errors.txt", ignored)) std::filesystem::remove(folder / "evidence-errors.txt", ignored);
  return folder;
}

}  // namespace vorn_test
