// Named mutexes are seen by other processes. The test binary doubles as the
// other process: started with VORN_SYNC_CHILD set, it acts before GoogleTest
// runs and exits.
#include <gtest/gtest.h>
#include <windows.h>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"
#include "support/wait.h"

extern char** environ;

namespace {

// Child exit codes.
constexpr int kNameFree = 10;
constexpr int kNameTaken = 11;
constexpr int kChildFailed = 12;

// "probe:<name>": create the mutex and report whether it existed.
// "hold:<name>": create it, write one byte to stdout, then sleep until killed.
int RunChildIfAsked() {
  const char* request = getenv("VORN_SYNC_CHILD");
  if (request == nullptr) return 0;
  const std::string text = request;
  const auto colon = text.find(':');
  const std::string mode = text.substr(0, colon);
  const std::string name = text.substr(colon + 1);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
  const DWORD error = GetLastError();
  if (mutex == nullptr) _exit(kChildFailed);
  if (mode == "probe") _exit(error == ERROR_ALREADY_EXISTS ? kNameTaken : kNameFree);
  if (write(STDOUT_FILENO, "x", 1) != 1) _exit(kChildFailed);
  for (;;) pause();
}
const int childHook = RunChildIfAsked();

class NamedMutex : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)childHook;
    // Name files go to a folder of this test only.
    setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
    name_ = "C:?Games?main?tk00-" + std::to_string(getpid()) + ".exe";
  }

  pid_t Spawn(const std::string& request, int* stdoutPipe) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int fds[2] = {-1, -1};
    if (stdoutPipe != nullptr) {
      EXPECT_EQ(pipe(fds), 0);
      posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
      posix_spawn_file_actions_addclose(&actions, fds[0]);
    }
    const std::string variable = "VORN_SYNC_CHILD=" + request;
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, self, &actions, nullptr, argv, env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (stdoutPipe != nullptr) {
      close(fds[1]);
      *stdoutPipe = fds[0];
    }
    return pid;
  }

  int Reap(pid_t pid) {
    const vorn_test::ChildEnd end = vorn_test::WaitForExit(pid, "named_mutex_child_no_end");
    EXPECT_TRUE(end.Ended()) << end;
    return end.Code() >= 0 ? end.Code() : -1;
  }

  int Probe() { return Reap(Spawn("probe:" + name_, nullptr)); }

  vorn_test::TempDir runtime_;
  std::string name_;
};

TEST_F(NamedMutex, AnotherProcessSeesTheNameWhileAHandleLives) {
  EXPECT_EQ(Probe(), kNameFree);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name_.c_str());
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(Probe(), kNameTaken);

  // A second handle in this process names the same mutex.
  HANDLE again = CreateMutexA(nullptr, FALSE, name_.c_str());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE opened = OpenMutexA(SYNCHRONIZE, FALSE, name_.c_str());
  EXPECT_NE(opened, nullptr);
  CloseHandle(mutex);
  CloseHandle(again);
  EXPECT_EQ(Probe(), kNameTaken);  // the opened handle still holds it
  CloseHandle(opened);
  EXPECT_EQ(Probe(), kNameFree);
  EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, name_.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(NamedMutex, ANameHeldByAnotherProcessIsGivenUpWhenItDies) {
  int fromChild = -1;
  const pid_t child = Spawn("hold:" + name_, &fromChild);
  const vorn_test::ChildScope holder(child);
  ASSERT_TRUE(vorn_test::WaitForInput(fromChild, "named_mutex_holder_never_ready"));
  char byte = 0;
  ASSERT_EQ(read(fromChild, &byte, 1), 1);
  close(fromChild);

  HANDLE mutex = CreateMutexA(nullptr, TRUE, name_.c_str());
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // The other process holds the name, so this process may open it too.
  HANDLE opened = OpenMutexA(SYNCHRONIZE, FALSE, name_.c_str());
  EXPECT_NE(opened, nullptr);
  CloseHandle(opened);
  CloseHandle(mutex);

  EXPECT_EQ(vorn_test::EndChild(child).Code(), -1000 - SIGKILL);
  mutex = CreateMutexA(nullptr, FALSE, name_.c_str());
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(mutex);
}

TEST_F(NamedMutex, NamesOutsideThePortableSetWork) {
  // Backslashes, question marks and Shift_JIS bytes all map to one file name.
  const std::string odd = "C:\\ゲーム\\" + name_ + std::string(300, 'x');
  HANDLE mutex = CreateMutexA(nullptr, FALSE, odd.c_str());
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  const std::string saved = name_;
  name_ = odd;
  EXPECT_EQ(Probe(), kNameTaken);
  name_ = saved;
  EXPECT_EQ(Probe(), kNameFree);
  CloseHandle(mutex);
}

}  // namespace
