// One running copy per program path: a second start ends at once without a
// word, and the first one goes on until it is asked to close (here by
// SIGTERM, which closes its window), ending cleanly.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "support/wait.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(VORN_SAMPLE_GAME_DIR, temp.Path(), std::filesystem::copy_options::recursive);
    main = temp.Path() / "main";
    std::filesystem::remove_all(main / "save");
    std::filesystem::remove_all(main / "log");
    std::filesystem::copy_file(TK00_PROGRAM, main / "tk00.exe", std::filesystem::copy_options::overwrite_existing);
  }

  // Starts the game in the background; its stderr goes to `errors`.
  pid_t Launch(const std::filesystem::path& errors) {
    const pid_t child = fork();
    if (child == 0) {
      setenv("VORN_MESSAGEBOX", "log", 1);
      setenv("VORN_WINDOW_BACKEND", "headless", 1);
      setenv("VORN_D3D_BACKEND", "recording", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (!freopen(errors.c_str(), "w", stderr)) _exit(98);
      if (chdir("/") != 0) _exit(97);
      execl((main / "tk00.exe").c_str(), "tk00.exe", static_cast<char*>(nullptr));
      _exit(99);
    }
    return child;
  }
  static int Wait(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
  }
  // The first copy has taken the program's mutex once its start-up made the
  // save folder. A copy that never gets there is ended, after what shows why
  // was kept.
  bool WaitForSaveFolder(pid_t first) {
    if (vorn_test::WaitUntil([&] { return std::filesystem::is_directory(main / "save"); })) return true;
    vorn_test::KeepWaitEvidence("single_instance_no_save_folder", temp.Path() / "first.txt");
    kill(first, SIGKILL);
    Wait(first);
    return false;
  }

  vorn_test::TempDir temp;
  std::filesystem::path main;
};

TEST_F(SingleInstance, ASecondCopyEndsAtOnceAndTheFirstEndsCleanlyOnClose) {
  const pid_t first = Launch(temp.Path() / "first.txt");
  ASSERT_TRUE(WaitForSaveFolder(first)) << ReadFile(temp.Path() / "first.txt");
  const pid_t second = Launch(temp.Path() / "second.txt");
  EXPECT_EQ(Wait(second), 0);
  EXPECT_EQ(ReadFile(temp.Path() / "second.txt").find("message box"), std::string::npos)
      << "the second copy shows nothing";
  EXPECT_EQ(kill(first, 0), 0) << "the first copy runs on";
  kill(first, SIGTERM);
  EXPECT_EQ(Wait(first), 0) << ReadFile(temp.Path() / "first.txt");
  // Its shut-down released the managers: the last release step ran.
  EXPECT_NE(ReadFile(main / "log" / "tk00.log").find("every manager released"), std::string::npos);
}

}  // namespace
