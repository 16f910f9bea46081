// Two processes: the test starts a copy of itself that finds this process's
// window through EnumWindows and asks for it to be shown and raised.
#include <gtest/gtest.h>
#include <spawn.h>
#include <unistd.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/wait.h"
#include "test_window.h"

extern char** environ;

namespace {

// Does two jobs: its presence tells the child from the parent, and its value carries the parent's
// process id.
constexpr const char* kParentVariable = "VORN_TEST_RAISE_PARENT";

struct Search {
  DWORD parent;
  HWND found;
};

// Matches both process and class, since one process may have several windows. Returning FALSE ends
// the enumeration and makes EnumWindows itself return FALSE, which the child test expects as the
// sign of a hit.
BOOL CALLBACK FindParentWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (process == search->parent && std::string(name) == user_test::RecordingClass()) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Runs only as the child of the test below.
TEST(CrossProcessTest, ChildRaisesTheParentsWindow) {
  const char* parent = std::getenv(kParentVariable);
  if (!parent) GTEST_SKIP() << "started by ParentWindowIsRaisedByAnotherProcess";
  Search search{static_cast<DWORD>(std::atoi(parent)), nullptr};
  EXPECT_FALSE(EnumWindows(FindParentWindow, reinterpret_cast<LPARAM>(&search))) << "the callback stopped it";
  ASSERT_NE(search.found, nullptr);
  EXPECT_TRUE(IsWindow(search.found));
  char title[32];
  GetWindowTextA(search.found, title, sizeof title);
  EXPECT_STREQ(title, "test");
  EXPECT_TRUE(ShowWindow(search.found, SW_SHOWNORMAL));
  EXPECT_TRUE(SetForegroundWindow(search.found));
}

TEST(CrossProcessTest, ParentWindowIsRaisedByAnotherProcess) {
  // Without this the child could start a child of its own.
  if (std::getenv(kParentVariable)) GTEST_SKIP();
  HWND window = user_test::MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ShowWindow(window, SW_MINIMIZE);
  user_test::Drain();
  ASSERT_TRUE(IsIconic(window));
  // With the window minimised nothing is in front, so finding it in the foreground later is due to
  // the child.
  ASSERT_EQ(GetForegroundWindow(), nullptr);

  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  environment.push_back(std::string(kParentVariable) + "=" + std::to_string(getpid()));
  std::vector<char*> envp;
  // Pointers are taken only after the last string was added, because growth of the vector may move
  // the strings and leave earlier pointers dangling. The list ends with a null pointer, as
  // posix_spawn requires.
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // Names the running binary itself, so the child has the same tests, and the filter limits it to
  // one.
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=CrossProcessTest.ChildRaisesTheParentsWindow";
  char* argv[] = {exe.data(), filter.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);

  // The parent pumps its messages until the child ended and the window came
  // to the front.
  vorn_test::ChildWait how;
  how.evidence = "cross_process_child_no_end";
  how.meanwhile = user_test::Drain;
  const vorn_test::ChildEnd end = vorn_test::WaitForExit(child, how);
  // The child may end before its request has been handled here, so pumping goes on after its exit.
  const bool raised = vorn_test::WaitUntil([&] {
    user_test::Drain();
    return GetForegroundWindow() == window;
  });
  if (!raised) vorn_test::KeepWaitEvidence("cross_process_not_raised");
  EXPECT_EQ(end.Code(), 0) << "the child's checks failed: " << end;
  EXPECT_FALSE(IsIconic(window));
  EXPECT_EQ(GetForegroundWindow(), window);
  DestroyWindow(window);
}

}  // namespace
