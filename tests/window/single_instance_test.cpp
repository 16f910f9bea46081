// Two copies of one program: the second finds the first's mutex, brings the
// first one's window to the front and ends.
#include <gtest/gtest.h>
#include <spawn.h>
#include <support/temp_dir.h>
#include <support/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Runs the helper program as real processes and judges them by their exit codes. Spawn starts a
// copy and ExitCode waits for its end; the first copy reports readiness through a pipe, so the
// second one cannot start too early. A copy under another path runs in between to show that the
// lock belongs to the path.
extern char** environ;

namespace {

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, int stdoutFd = -1) {
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into args, which must stay unchanged until posix_spawn returns; the list has
  // to end with a null pointer.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int ExitCode(pid_t pid, const char* what) {
  return vorn_test::WaitForExit(pid, std::string("single_instance_") + what + "_no_end").Code();
}

TEST(SingleInstanceTest, ASecondStartRaisesTheFirstCopysWindowAndEnds) {
  const std::string helper = SINGLE_INSTANCE_HELPER;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t first = Spawn(helper, {}, fds[1]);
  // With this end left open here, the read end would never report end of file if the child died.
  close(fds[1]);
  ASSERT_GT(first, 0);
  const vorn_test::ChildScope firstEnds{first};
  ASSERT_TRUE(vorn_test::WaitForInput(fds[0], "single_instance_helper_never_ready")) << "the first copy never got ready";
  // One byte less than the zeroed array is read, so the text stays terminated.
  char line[16] = {};
  ASSERT_GT(read(fds[0], line, sizeof line - 1), 0);
  close(fds[0]);
  EXPECT_EQ(std::string(line), "ready\n");

  // Another path is another program: it runs although the first one does.
  vorn_test::TempDir dir;
  const auto copy = dir.Path() / "single_instance_helper";
  std::filesystem::copy_file(helper, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  EXPECT_EQ(ExitCode(Spawn(copy.string(), {"--exit"}), "other_path"), 0);

  EXPECT_EQ(ExitCode(Spawn(helper, {}), "second"), 3) << "the second copy of the same path ends";
  EXPECT_EQ(ExitCode(first, "first"), 0) << "the first copy's window was brought to the front";
}

}  // namespace
