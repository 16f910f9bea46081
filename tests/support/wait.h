// Waits of the tests for a window, a process or a file: one deadline for all,
// long enough for a machine started fresh and loaded (its first GTK start, cold
// disk caches, other builds beside it); a wait ends as soon as the thing comes,
// so a pass costs nothing more. When a wait fails, KeepWaitEvidence keeps what
// shows why in $VORN_TEST_ARTIFACTS.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace vorn_test {

inline constexpr std::chrono::seconds kWaitDeadline{60};

// Asks `ready` every `step` until it answers true (true) or the deadline
// passed (false). `ready` may do the waiting thread's own work, such as
// pumping its messages.
bool WaitUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds step = std::chrono::milliseconds(10),
               std::chrono::milliseconds deadline = kWaitDeadline);

// Waits until the file descriptor has something to read, or its writer
// closed it (true); false at the deadline, after the evidence was kept as
// `evidence`.
bool WaitForInput(int fd, const std::string& evidence);

// Keeps in <artefacts>/<what>/: the child's stderr (when a path is given), the
// processes and what each waits in, a screenshot of the display and the
// windows xdotool sees (when there is a display). Nothing is kept when the run keeps no artefacts. Answers the
// folder, or "" then.
std::filesystem::path KeepWaitEvidence(const std::string& what, const std::filesystem::path& childStderr = {});

// Waits for child processes. The only ways a test waits for one, so that a
// child that hangs fails its test at the deadline, with its evidence, and is
// ended instead of running into the test runner's own timeout.

enum class ChildOutcome {
  kEnded,      // it ended: `status` holds what waitpid gave
  kRunning,    // it still runs (PollChild)
  kHung,       // it still ran at the deadline: the evidence was kept, it was killed and reaped
  kNotAChild,  // no child of this process (never started, or reaped already)
};

struct ChildEnd {
  ChildOutcome outcome = ChildOutcome::kNotAChild;
  int status = 0;  // waitpid's status, when it ended
  std::filesystem::path evidence;  // where a hung child's evidence was kept ("" when none)

  bool Ended() const { return outcome == ChildOutcome::kEnded; }
  // Its exit code when it ended by itself, -1000 - the signal that ended it,
  // or -1 when it did not end (hung, or no child).
  int Code() const;
};
// "exit 3", "signal 9", "hung", ... for a test's messages.
std::ostream& operator<<(std::ostream& out, const ChildEnd& end);

struct ChildWait {
  std::string evidence = "child";     // the evidence's folder when it hangs
  std::filesystem::path childStderr;  // kept with the evidence, when given
  std::function<void()> meanwhile;    // the waiting thread's own work at each step
  std::chrono::milliseconds deadline = kWaitDeadline;
};

// Waits for the child to end. One that still runs at the deadline fails the
// running test: its evidence is kept first, then it (and the process group it
// leads, if it leads one) is killed and reaped. A process that is no child of
// this one fails the test too, and is left alone.
ChildEnd WaitForExit(pid_t child, const ChildWait& how);
// The same at the usual deadline, the evidence kept as `evidence` (with the
// child's stderr when a path is given).
ChildEnd WaitForExit(pid_t child, const std::string& evidence, const std::filesystem::path& childStderr = {});

// Whether the child has ended (it is reaped then), without waiting.
ChildEnd PollChild(pid_t child);

// Ends a child the test is done with: killed (with the group it leads),
// reaped. Answers how it ended.
ChildEnd EndChild(pid_t child);

// Ends the child (EndChild) when it goes, so that a test that leaves early
// leaves nothing running.
struct ChildScope {
  explicit ChildScope(pid_t started) : child(started) {}
  ChildScope(const ChildScope&) = delete;
  ChildScope& operator=(const ChildScope&) = delete;
  ~ChildScope() { EndChild(child); }
  pid_t child;
};

// Kills the process group and reaps those of its processes that are children
// of this one (as a subreaper has them), each within the deadline.
void EndProcessGroup(pid_t group);

// Runs `command` through /bin/sh, in a process group of its own, and waits for
// it as WaitForExit does.
ChildEnd RunShell(const std::string& command, const std::string& evidence,
                  const std::filesystem::path& childStderr = {});

}  // namespace vorn_test
