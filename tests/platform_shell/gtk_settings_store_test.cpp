// Without a session bus the GTK desktop keeps GTK's settings in memory, for
// its own process only: a program it starts (the opener of an address, here
// a fake that writes down its environment) gets the environment the program
// was started with, without a settings store chosen for it. GTK starts once a
// process, so the program is a copy of this test run as a child, started
// with no bus and no store of its own.
#include <platform/desktop.h>
#include <platform/desktop_testing.h>
#include <fcntl.h>
#include <shellapi.h>
#include <spawn.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "support/wait.h"

extern char** environ;

namespace {

using namespace shell_test;

constexpr const char* kChildFolder = "VORN_TEST_SETTINGS_STORE_FOLDER";

std::set<std::string> Lines(const std::filesystem::path& file) {
  std::set<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// Runs only as the child of the test below: the GTK desktop, then an address
// opened through it.
TEST(GtkSettingsStore, ChildOpensAnAddressThroughTheGtkDesktop) {
  const char* folder = std::getenv(kChildFolder);
  if (!folder) GTEST_SKIP() << "started by TheProgramsItStartsGetTheEnvironmentItWasStartedWith";
  const std::filesystem::path dir = folder;
  auto gtk = platform::MakeGtkDesktop();
  ASSERT_TRUE(gtk) << "GTK has no display";
  DesktopScope scope(gtk);
  EXPECT_EQ(platform::testing::GtkSettingsStoreKind(), "GMemorySettingsBackend");
  platform::SetOpenerProgram((dir / "opener.sh").string());
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, nullptr, "https://example.invalid/guide", nullptr,
                                                    nullptr, SW_SHOWNORMAL)),
            42);
  const auto seen = dir / "environment.txt";
  if (!vorn_test::WaitUntil([&] { return std::filesystem::exists(seen); })) vorn_test::KeepWaitEvidence("opener_never_ran");
  EXPECT_TRUE(std::filesystem::exists(seen));
  platform::SetOpenerProgram("");
}

TEST(GtkSettingsStore, TheProgramsItStartsGetTheEnvironmentItWasStartedWith) {
  if (std::getenv(kChildFolder)) GTEST_SKIP();
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  vorn_test::TempDir dir;
  dir.WriteFile("opener.sh", "#!/bin/sh\nenv > \"$(dirname \"$0\")/environment.tmp\"\n"
                             "mv \"$(dirname \"$0\")/environment.tmp\" \"$(dirname \"$0\")/environment.txt\"\n");
  std::filesystem::permissions(dir.Path() / "opener.sh", std::filesystem::perms::owner_all);
  std::filesystem::create_directories(dir.Path() / "runtime");

  // This environment without a session bus (and none at the runtime folder)
  // and without a settings store; no accessibility bus either.
  std::vector<std::string> given = {std::string(kChildFolder) + "=" + dir.Path().string(),
                                    "XDG_RUNTIME_DIR=" + (dir.Path() / "runtime").string(), "NO_AT_BRIDGE=1"};
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (name != "DBUS_SESSION_BUS_ADDRESS" && name != "GSETTINGS_BACKEND" && name != "XDG_RUNTIME_DIR" &&
        name != "NO_AT_BRIDGE")
      given.push_back(text);
  }
  std::vector<char*> envp;
  for (auto& entry : given) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=GtkSettingsStore.ChildOpensAnAddressThroughTheGtkDesktop";
  char* argv[] = {exe.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string errors = (dir.Path() / "stderr.txt").string();
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0);
  const vorn_test::ChildEnd end =
      vorn_test::WaitForExit(child, "settings_store_child_no_end", errors);
  EXPECT_EQ(end.Code(), 0) << "the child's checks failed: " << end << "\n" << dir.ReadFile("stderr.txt");

  const std::set<std::string> seen = Lines(dir.Path() / "environment.txt");
  ASSERT_FALSE(seen.empty()) << "the opener never ran";
  for (const std::string& line : seen) EXPECT_NE(line.rfind("GSETTINGS_BACKEND=", 0), 0u) << line;
  // Every variable given, as given (a value of several lines aside, and what
  // the opener's shell keeps itself).
  const std::set<std::string> shells = {"PWD", "OLDPWD", "SHLVL", "_"};
  for (const std::string& entry : given)
    if (entry.find('\n') == std::string::npos && !shells.count(entry.substr(0, entry.find('=')))) {
      EXPECT_TRUE(seen.count(entry)) << "the opener lacks " << entry;
    }
}

}  // namespace
