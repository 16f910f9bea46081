// The program's own file and folder, the development switch, file and folder
// tests, folder-tree creation and process start.
#include <gtest/gtest.h>

#include <platform/fault_injection.h>
#include <platform/paths.h>

#include <filesystem>

#include "Common/vornModule.h"
#include "Common/vornPath.h"
#include "support/temp_dir.h"

using namespace vornSDK::Common;

namespace {

// Stands in for a living initializer: the module queries only test the
// pointer and read the published values.
class ModuleQueries : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so no test starts with the pointer of another one still
  // published. WithoutInitializer depends on this.
  void TearDown() override { WithdrawInitializer(); }

  // The pointer is the address of an int and must not be used as a real CInitializer. The command
  // line may be null.
  void Publish(const char* commandLine, const std::string& startDirectory) {
    PublishInitializer(reinterpret_cast<CInitializer*>(&fakeInitializer_), nullptr, commandLine,
                       startDirectory);
  }

 private:
  int fakeInitializer_ = 0;
};

TEST_F(ModuleQueries, ProgramFileAndFolder) {
  const std::string file = GetModuleFileName();
  ASSERT_FALSE(file.empty());
  // rfind with position 0 looks at the start alone, so this means "begins with common_tests" and
  // accepts whatever extension follows.
  EXPECT_EQ(GetFileName(file).rfind("common_tests", 0), 0u) << file;
  EXPECT_EQ(file.find('/'), std::string::npos) << "module paths are Windows paths";
  const std::string folder = GetModuleDirectory();
  EXPECT_EQ(folder, GetDirectory(file, '\\'));
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_TRUE(DirectoryExists(folder));
}

TEST_F(ModuleQueries, WithoutInitializer) {
  EXPECT_EQ(CurrentInitializer, nullptr);
  EXPECT_EQ(GetStartDirectory(), "");
  EXPECT_EQ(GetInitializerCommandLine(), nullptr);
  EXPECT_EQ(GetModuleDirectory(), GetDirectory(GetModuleFileName(), '\\'));
}

// The switch is searched as a case-sensitive substring: extra letters around it do no harm, while
// lower case or a shortened name leaves the program folder in force. A null command line counts
// like an empty one.
TEST_F(ModuleQueries, DevelopmentSwitch) {
  // Taken from the file name and not from GetModuleDirectory, so the expected value does not
  // itself depend on the switch.
  const std::string programFolder = GetDirectory(GetModuleFileName(), '\\');
  struct Case {
    const char* commandLine;
    bool redirected;
  };
  const Case cases[] = {
      {"VORN_GETMODULEDIRECTORY_DEVELOPMODE", true},
      {"-a VORN_GETMODULEDIRECTORY_DEVELOPMODE -b", true},
      {"xVORN_GETMODULEDIRECTORY_DEVELOPMODEy", true},  // inside a longer word too
      {"vorn_getmoduledirectory_developmode", false},
      {"VORN_GETMODULEDIRECTORY", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    // Nothing is withdrawn between the rounds, so publishing again must replace the former values.
    Publish(c.commandLine, "\\start\\here\\");
    // The start directory is answered whether or not the switch is there; the switch decides for
    // GetModuleDirectory alone.
    EXPECT_EQ(GetStartDirectory(), "\\start\\here\\");
    EXPECT_EQ(GetModuleDirectory(), c.redirected ? "\\start\\here\\" : programFolder)
        << (c.commandLine ? c.commandLine : "(null)");
  }
  WithdrawInitializer();
  EXPECT_EQ(GetStartDirectory(), "");
  EXPECT_EQ(GetModuleDirectory(), programFolder);
}

TEST_F(ModuleQueries, ObjectNameReplacesEveryBackslash) {
  const std::string file = GetModuleFileName();
  const std::string name = MakeModuleObjectName();
  // The loop reads both texts up to the size of file, so a shorter name has to end the test here.
  ASSERT_EQ(name.size(), file.size());
  for (std::size_t i = 0; i < file.size(); ++i) {
    EXPECT_EQ(name[i], file[i] == '\\' ? '?' : file[i]) << i;
  }
  EXPECT_EQ(name.find('\\'), std::string::npos);
}

class FileSystemQueries : public ::testing::Test {
 protected:
  void TearDown() override { platform::ClearAllFaults(); }
  // Win("") yields the temporary folder itself with a closing separator, as joining an empty path
  // adds one.
  std::string Win(const std::string& relative) const {
    return platform::WindowsPath((temp_.Path() / relative).string());
  }
  vorn_test::TempDir temp_;
};

TEST_F(FileSystemQueries, FileAndDirectoryTests) {
  temp_.WriteFile("file.txt", "x");
  std::filesystem::create_directory(temp_.Path() / "folder");
  struct Case {
    const char* relative;
    bool file;
    bool directory;
  };
  const Case cases[] = {{"file.txt", true, false}, {"folder", false, true}, {"missing", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(Win(c.relative)), c.file) << c.relative;
    EXPECT_EQ(DirectoryExists(Win(c.relative)), c.directory) << c.relative;
  }
}

TEST_F(FileSystemQueries, CreateDirectoryTreeCreatesEveryMissingFolder) {
  EXPECT_TRUE(CreateDirectoryTree(Win("a") + "\\b\\c\\", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(std::filesystem::is_directory(temp_.Path() / "a" / "b" / "c"));
  // Up to the last backslash only: "e" is a name, not a folder to make.
  EXPECT_FALSE(CreateDirectoryTree(Win("d") + "\\e", FILE_ATTRIBUTE_NORMAL));
  // The call above answered false and still made "d", so a false result does not mean that the
  // disk is unchanged.
  EXPECT_TRUE(std::filesystem::is_directory(temp_.Path() / "d"));
  EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "d" / "e"));
  // An existing tree succeeds again.
  EXPECT_TRUE(CreateDirectoryTree(Win("a") + "\\b\\c\\", FILE_ATTRIBUTE_NORMAL));
}

// Tells whether "inner" is there after the failed call. Failing to load the library or to create
// the folder leaves nothing behind, whereas the attributes are set on a folder that already
// exists, so it stays.
TEST_F(FileSystemQueries, CreateDirectoryTreeFailures) {
  struct Case {
    platform::Fault fault;
    const char* folder;
    bool created;
  };
  const Case cases[] = {
      {platform::Fault::LoadLibrary, "nolib", false},
      {platform::Fault::CreateDirectory, "nocreate", false},
      {platform::Fault::SetAttributes, "noattributes", true},
  };
  for (const auto& c : cases) {
    // Declared inside the loop body, so its lifetime is one case and the faults do not overlap.
    platform::ScopedFault fault(c.fault, -1);
    EXPECT_FALSE(CreateDirectoryTree(Win(c.folder) + "\\inner\\", FILE_ATTRIBUTE_NORMAL)) << c.folder;
    EXPECT_EQ(std::filesystem::exists(temp_.Path() / c.folder / "inner"), c.created) << c.folder;
  }
}

// The script writes to a relative path. Finding started.txt in the temporary folder therefore
// shows that the last argument became the working directory of the process.
TEST_F(FileSystemQueries, StartProcessRunsTheProgram) {
  const auto script = temp_.WriteFile("run.sh", "#!/bin/sh\necho started > started.txt\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  STARTUPINFOA startup{};
  // Windows expects the size of the structure in cb before the call.
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // An ASSERT, because the handles used below are filled in by a successful start alone.
  ASSERT_TRUE(StartProcess(Win("run.sh"), "", &startup, &process, nullptr, nullptr, false, 0, nullptr,
                           Win("")));
  // The process runs alongside the test, so its file may be read only after this wait, which gives
  // up after 10000 milliseconds.
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
  // Thread and process come as two separate handles, and the caller has to close both.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(temp_.ReadFile("started.txt"), "started\n");
}

TEST_F(FileSystemQueries, StartProcessFailures) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  EXPECT_FALSE(StartProcess("", "", &startup, &process));
  EXPECT_FALSE(StartProcess(Win("missing.exe"), "", &startup, &process));
  // The program exists and may be executed here, so the injected fault is what makes the last
  // start fail. The two calls above fail on their own, before the fault is set.
  temp_.WriteFile("run.sh", "#!/bin/sh\n");
  std::filesystem::permissions(temp_.Path() / "run.sh", std::filesystem::perms::owner_all);
  platform::ScopedFault fault(platform::Fault::ProcessStart);
  EXPECT_FALSE(StartProcess(Win("run.sh"), "", &startup, &process));
}

}  // namespace
