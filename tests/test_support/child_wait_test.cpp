// The waits for child processes: a child that hangs fails the test at the
// wait's deadline (a short one here), with its stderr and the processes kept
// as evidence, and is ended with the group it leads; a child that ended and a
// process that is no child are told apart.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "support/wait.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vorn_test::ChildOutcome;

namespace {

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts `command` through the shell, its stderr into `errors`, in a process
// group of its own when asked.
pid_t Start(const std::string& command, const fs::path& errors, bool ownGroup) {
  std::string shell = "/bin/sh", option = "-c", text = command;
  char* argv[] = {shell.data(), option.data(), text.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t child = -1;
  if (posix_spawn(&child, shell.c_str(), &actions, &attributes, argv, environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return child;
}

// Gone, or a zombie that is no longer this process's to reap.
bool Gone(pid_t pid) {
  const std::string stat = Read("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  return close == std::string::npos || stat.substr(close + 2, 1) == "Z";
}

class ChildWait : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* kept = std::getenv("VORN_TEST_ARTIFACTS")) artefacts_ = kept;
    setenv("VORN_TEST_ARTIFACTS", (dir_.Path() / "artefacts").c_str(), 1);
  }
  void TearDown() override {
    if (artefacts_) setenv("VORN_TEST_ARTIFACTS", artefacts_->c_str(), 1);
    else unsetenv("VORN_TEST_ARTIFACTS");
  }

  vorn_test::TempDir dir_;
  std::optional<std::string> artefacts_;
};

TEST_F(ChildWait, AChildThatHangsFailsTheTestAtTheDeadlineWithItsEvidenceAndIsEnded) {
  struct Case {
    const char* name;
    const char* command;  // says "waiting" on stderr once it is under way
    bool ownGroup;
  };
  const Case cases[] = {
      {"alone", "echo waiting >&2; exec sleep 600", false},
      // What it started goes with it.
      {"leading_its_group", "sleep 600 & echo $! > grandchild; echo waiting >&2; wait", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path errors = dir_.Path() / (std::string(c.name) + "-stderr.txt");
    const std::string command = "cd '" + dir_.Path().string() + "' || exit 9; " + c.command;
    const pid_t child = Start(command, errors, c.ownGroup);
    ASSERT_GT(child, 0);
    // Under way before the short wait starts, so that its evidence shows it.
    ASSERT_TRUE(vorn_test::WaitUntil([&] { return Read(errors).find("waiting") != std::string::npos; }))
        << "the child never got under way";

    const std::string what = std::string("hung_") + c.name;
    vorn_test::ChildWait shortly;
    shortly.evidence = what;
    shortly.childStderr = errors;
    shortly.deadline = 200ms;
    vorn_test::ChildEnd end;
    EXPECT_NONFATAL_FAILURE(end = vorn_test::WaitForExit(child, shortly), "still ran after 200 ms and was killed");
    EXPECT_EQ(end.outcome, ChildOutcome::kHung) << end;
    EXPECT_EQ(end.Code(), -1);
    const fs::path evidence = dir_.Path() / "artefacts" / what;
    EXPECT_EQ(end.evidence, evidence);
    EXPECT_EQ(Read(evidence / "stderr.txt"), "waiting\n");
    // The processes as they were before it was killed: the child among them.
    const std::string processes = Read(evidence / "processes.txt");
    const std::string failures = Read(evidence / "evidence-errors.txt");
    EXPECT_NE(processes.find(std::to_string(child) + " "), std::string::npos) << processes << failures;
    EXPECT_NE(processes.find("sleep 600"), std::string::npos) << processes << failures;

    EXPECT_EQ(vorn_test::PollChild(child).outcome, ChildOutcome::kNotAChild) << "the child was reaped";
    if (c.ownGroup) {
      const pid_t grandchild = std::atoi(Read(dir_.Path() / "grandchild").c_str());
      ASSERT_GT(grandchild, 0);
      EXPECT_TRUE(vorn_test::WaitUntil([&] { return Gone(grandchild); })) << "what the child started still runs";
    }
  }
}

TEST_F(ChildWait, AChildThatEndedIsToldApartFromOneThatIsNoChild) {
  const fs::path errors = dir_.Path() / "stderr.txt";
  struct Case {
    const char* command;
    int code;
  };
  for (const Case c : {Case{"exit 3", 3}, Case{"exit 0", 0}, Case{"kill -9 $$", -1009}}) {
    SCOPED_TRACE(c.command);
    const pid_t child = Start(c.command, errors, false);
    ASSERT_GT(child, 0);
    int looks = 0;
    vorn_test::ChildWait counting;
    counting.evidence = "ended";
    counting.meanwhile = [&] { ++looks; };
    const vorn_test::ChildEnd end = vorn_test::WaitForExit(child, counting);
    EXPECT_EQ(end.outcome, ChildOutcome::kEnded) << end;
    EXPECT_EQ(end.Code(), c.code) << end;
    EXPECT_GT(looks, 0) << "the waiting thread's own work ran while it waited";
    EXPECT_EQ(vorn_test::RunShell(c.command, "ended_in_a_shell").Code(), c.code);
  }
  EXPECT_FALSE(fs::exists(dir_.Path() / "artefacts")) << "evidence kept for children that ended";

  // The test's own parent: no child, so neither waited for nor killed.
  vorn_test::ChildEnd end;
  EXPECT_NONFATAL_FAILURE(end = vorn_test::WaitForExit(getppid(), "parent"), "is no child of this one");
  EXPECT_EQ(end.outcome, ChildOutcome::kNotAChild) << end;
  EXPECT_EQ(end.Code(), -1);
  EXPECT_EQ(kill(getppid(), 0), 0) << "the parent still runs";
}

TEST_F(ChildWait, EndingAChildKillsAndReapsIt) {
  const pid_t child = Start("exec sleep 600", dir_.Path() / "stderr.txt", false);
  ASSERT_GT(child, 0);
  EXPECT_EQ(vorn_test::PollChild(child).outcome, ChildOutcome::kRunning);
  const vorn_test::ChildEnd end = vorn_test::EndChild(child);
  EXPECT_EQ(end.Code(), -1000 - SIGKILL) << end;
  EXPECT_EQ(vorn_test::PollChild(child).outcome, ChildOutcome::kNotAChild);
}

}  // namespace
