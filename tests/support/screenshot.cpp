#include "support/screenshot.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace vorn_test {

void Screenshot(const std::string& name) {
  const char* folder = std::getenv("VORN_TEST_ARTIFACTS");
  if (!folder || !*folder) return;
  std::string path = std::string(folder) + "/" + name;
  std::string program = "import", window = "-window", root = "root";
  char* argv[] = {program.data(), window.data(), root.data(), path.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, "import", nullptr, nullptr, argv, environ), 0) << "imagemagick's import";
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

}  // namespace vorn_test
