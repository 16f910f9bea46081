#include "support/log_in_temp_dir.h"

#include <gtest/gtest.h>

#include <platform/codepage.h>
#include <platform/paths.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Common/vornLog.h"
#include "Common/vornModule.h"
#include "Common/vornPath.h"
#include "support/temp_dir.h"

using namespace vornSDK::Common;

namespace vorn_test {

namespace {

int fakeInitializer = 0;
std::unique_ptr<vorn_test::TempDir> logFolder;

void PublishStartDirectory(const std::filesystem::path& folder) {
  const std::string start = NormalizeFolderPath(platform::WindowsPath(folder.string()), '\\');
  PublishInitializer(reinterpret_cast<CInitializer*>(&fakeInitializer), nullptr, DevelopModeSwitch, start);
}

class LogInTempDir : public ::testing::Environment {
 public:
  void SetUp() override {
    logFolder = std::make_unique<vorn_test::TempDir>();
    PublishStartDirectory(logFolder->Path());
    GetLogStream();
  }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new LogInTempDir);

// The program's log: its name is the program's, which stays while the tests
// run (the folder it is asked of may change), so it is taken once.
std::filesystem::path LogPath() {
  static const std::string name = platform::Utf8FromCp932(ReplaceExtension(GetModuleFileName(), "log"));
  return logFolder->Path() / "log" / name;
}

}  // namespace

void SetModuleDirectoryForTests(const std::filesystem::path& folder) { PublishStartDirectory(folder); }

void RestoreModuleDirectory() { PublishStartDirectory(logFolder->Path()); }

std::string ReadLog() {
  std::ifstream in(LogPath(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ReadLogFrom(std::size_t offset) {
  // The replays ask every frame: a log that has not grown is not opened.
  std::error_code error;
  const std::filesystem::path path = LogPath();
  const auto size = std::filesystem::file_size(path, error);
  if (error || size <= offset) return std::string();
  std::ifstream in(path, std::ios::binary);
  in.seekg(0, std::ios::end);
  if (!in || static_cast<std::size_t>(in.tellg()) <= offset) return std::string();
  in.seekg(static_cast<std::streamoff>(offset));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace vorn_test
