/*
 * Runs ImageMagick's import to save the root window into the artefact folder, waits for it to
 * exit, and reports a failed start, a bad exit or a missing picture through gtest.
 */
#include "support/screenshot.h"

#include <gtest/gtest.h>
#include <spawn.h>

#include <cstdlib>
#include <filesystem>

#include "support/wait.h"

extern char** environ;

namespace vorn_test {

void Screenshot(const std::string& name) {
  const char* folder = std::getenv("VORN_TEST_ARTIFACTS");
  if (!folder || !*folder) return;
  std::string path = std::string(folder) + "/" + name;
  std::string program = "import", window = "-window", root = "root";
  char* argv[] = {program.data(), window.data(), root.data(), path.data(), nullptr};
  pid_t pid = 0;
  // ASSERT returns from this function at once, so there is no wait for a process that never
  // started.
  ASSERT_EQ(posix_spawnp(&pid, "import", nullptr, nullptr, argv, environ), 0) << "imagemagick's import";
  const ChildEnd end = WaitForExit(pid, "screenshot_no_end_" + name);
  EXPECT_EQ(end.Code(), 0) << "imagemagick's import: " << end;
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

}  // namespace vorn_test
