// The waits for child processes of wait.h: polled, so that a deadline holds
// and the waiting thread may do its own work between looks.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "support/wait.h"

// Handed to posix_spawn, so that the shell runs with this process's environment.
extern char** environ;

namespace vorn_test {
namespace {

// Pause between two looks at a child; it also sets how often the work in ChildWait::meanwhile gets
// its turn.
constexpr std::chrono::milliseconds kLook{10};

// A child that leads its own process group is killed with the whole group, so what it started dies
// too. The getpgid check matters: a child without a group of its own shares one with other
// processes, and only the child itself may be signalled then.
void Kill(pid_t child) {
  if (getpgid(child) == child) kill(-child, SIGKILL);
  kill(child, SIGKILL);
}

// Reaps a killed child (a kill takes a moment to land).
ChildEnd Reap(pid_t child) {
  ChildEnd end;
  if (!WaitUntil([&] { return (end = PollChild(child)).outcome != ChildOutcome::kRunning; }, kLook))
    ADD_FAILURE() << "the child " << child << " still ran " << kWaitDeadline.count() << " s after it was killed";
  // If even the kill did not end the child in time, this still says kRunning.
  return end;
}

}  // namespace

// Signals are moved out of the range of exit codes: SIGKILL, 9 on Linux, gives -1009. A child that
// hung gives -1, although its status records the kill.
int ChildEnd::Code() const {
  if (outcome != ChildOutcome::kEnded) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? -1000 - WTERMSIG(status) : -1;
}

std::ostream& operator<<(std::ostream& out, const ChildEnd& end) {
  switch (end.outcome) {
    case ChildOutcome::kEnded:
      if (WIFEXITED(end.status)) return out << "exit " << WEXITSTATUS(end.status);
      if (WIFSIGNALED(end.status)) return out << "signal " << WTERMSIG(end.status);
      return out << "status " << end.status;
    case ChildOutcome::kRunning: return out << "running";
    case ChildOutcome::kHung:
      out << "hung (killed at the deadline";
      if (!end.evidence.empty()) out << ", evidence in " << end.evidence.string();
      return out << ")";
    case ChildOutcome::kNotAChild: return out << "no child";
  }
  return out;
}

ChildEnd PollChild(pid_t child) {
  ChildEnd end;
  if (child <= 0) return end;  // waitpid would take it for a group or any child
  pid_t got = 0;
  // WNOHANG makes waitpid return 0 at once while the child runs. A look that finds it ended also
  // reaps it, so the status can be had only once and a later poll of the same child finds no
  // child.
  do got = waitpid(child, &end.status, WNOHANG);
  while (got < 0 && errno == EINTR);
  end.outcome = got == 0 ? ChildOutcome::kRunning : got == child ? ChildOutcome::kEnded : ChildOutcome::kNotAChild;
  return end;
}

ChildEnd WaitForExit(pid_t child, const ChildWait& how) {
  ChildEnd end;
  WaitUntil(
      [&] {
        // Runs before each look, the first one included, so it must return quickly or the deadline
        // is overshot.
        if (how.meanwhile) how.meanwhile();
        end = PollChild(child);
        return end.outcome != ChildOutcome::kRunning;
      },
      kLook, how.deadline);
  if (end.outcome == ChildOutcome::kNotAChild) {
    ADD_FAILURE() << how.evidence << ": process " << child << " is no child of this one";
    return end;
  }
  if (end.outcome == ChildOutcome::kEnded) return end;
  // The evidence is gathered while the child still runs; after the kill its live state would be
  // gone.
  const std::filesystem::path evidence = KeepWaitEvidence(how.evidence, how.childStderr);
  Kill(child);
  end = Reap(child);
  // Reap reports the child as ended by a signal. The outcome is put back to hung so that the
  // caller can tell this from a crash, while the status still shows how it died.
  end.outcome = ChildOutcome::kHung;
  end.evidence = evidence;
  ADD_FAILURE() << how.evidence << ": the child " << child << " still ran after " << how.deadline.count()
                << " ms and was killed; "
                << (evidence.empty() ? std::string("no evidence kept (no VORN_TEST_ARTIFACTS)")
                                     : "its evidence is in " + evidence.string());
  return end;
}

ChildEnd WaitForExit(pid_t child, const std::string& evidence, const std::filesystem::path& childStderr) {
  ChildWait how;
  how.evidence = evidence;
  how.childStderr = childStderr;
  return WaitForExit(child, how);
}

ChildEnd EndChild(pid_t child) {
  const ChildEnd now = PollChild(child);
  // A child that had already finished keeps its own exit status and is not signalled.
  if (now.outcome != ChildOutcome::kRunning) return now;
  Kill(child);
  return Reap(child);
}

void EndProcessGroup(pid_t group) {
  // A group of 0 would make the kill below hit this process's own group.
  if (group <= 0) return;
  kill(-group, SIGKILL);
  const bool reaped = WaitUntil(
      [&] {
        pid_t got = 0;
        // Collects all members that have ended so far. A result of 0 means that some child in the
        // group still runs, so the wait looks again.
        while ((got = waitpid(-group, nullptr, WNOHANG)) > 0) {
        }
        return got < 0 && errno != EINTR;  // none of the group is a child any more
      },
      kLook);
  if (!reaped) ADD_FAILURE() << "the process group " << group << " still ran " << kWaitDeadline.count() << " s after it was killed";
}

ChildEnd RunShell(const std::string& command, const std::string& evidence, const std::filesystem::path& childStderr) {
  // posix_spawn takes an array of non-const char pointers, so the arguments live in local strings.
  std::string shell = "/bin/sh", option = "-c", text = command;
  char* argv[] = {shell.data(), option.data(), text.data(), nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 asks for a new group whose id is the child's own pid. That is what lets Kill reach the
  // commands the shell started.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t child = -1;
  const int error = posix_spawn(&child, shell.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns its error number directly, so errno is not consulted.
  if (error != 0) {
    ADD_FAILURE() << evidence << ": /bin/sh cannot start: " << std::strerror(error);
    return {};
  }
  return WaitForExit(child, evidence, childStderr);
}

}  // namespace vorn_test
