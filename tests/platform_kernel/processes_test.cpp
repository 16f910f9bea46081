/*
 * Starts real child processes through CreateProcessA and checks how programs are found, which
 * arguments and folder they receive, and how their end is reported. The children are small shell
 * scripts written into a temporary folder, and they answer through their exit code or a file they
 * write. A shared helper starts a child, waits within a deadline and closes both handles; the last
 * test does these steps itself to look at a child that is still running.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <windows.h>

#include <platform/fault_injection.h>
#include <platform/process.h>

#include <chrono>
#include <string>

#include "kernel_test_support.h"
#include "support/temp_dir.h"
#include "support/wait.h"

using kernel_test::Win;

namespace {

// Waits for the child through the process object, which is what is tested
// here; bounded as the tests' waits are (tests/support/wait.h): a hung child
// fails the test with its evidence kept, and is ended.
DWORD WaitForExit(HANDLE process) {
  const DWORD deadline = static_cast<DWORD>(std::chrono::milliseconds(vorn_test::kWaitDeadline).count());
  const DWORD waited = WaitForSingleObject(process, deadline);
  EXPECT_EQ(waited, WAIT_OBJECT_0);
  // The check above does not end the function, so a hung child is handled here: evidence is kept
  // first, then the child is killed by its native process id. The second wait lets it end before
  // the exit code is read.
  if (waited != WAIT_OBJECT_0) {
    vorn_test::KeepWaitEvidence("processes_child_no_end");
    kill(platform::LookupHandleAs<platform::ProcessObject>(process)->ProcessId(), SIGKILL);
    WaitForSingleObject(process, deadline);
  }
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  return code;
}

class ProcessesTest : public ::testing::Test {
 protected:
  // Starts `commandLine`, waits for it, closes both handles; answers the exit
  // code, or -1 when it could not start (last error kept).
  long Run(const std::string& commandLine, const char* currentDirectory = nullptr,
           const char* applicationName = nullptr) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // CreateProcessA may write to the command line, so it gets a copy. An empty line is passed as
    // null, which leaves the application name to choose the program.
    std::string line = commandLine;
    if (!CreateProcessA(applicationName, line.empty() ? nullptr : line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        currentDirectory, &startup, &info)) {
      return -1;
    }
    const DWORD code = WaitForExit(info.hProcess);
    // The thread handle also leads to a process object, which must have ended along with the
    // child. It is looked up before the handle is closed.
    EXPECT_TRUE(platform::LookupHandleAs<platform::ProcessObject>(info.hThread)->HasEnded());
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    return static_cast<long>(code);
  }
  vorn_test::TempDir temp_;
};

// Also shows how a command line is split: the quotes around "two words" are removed and keep it
// one argument, while the backslash in x\y reaches the script unchanged.
TEST_F(ProcessesTest, ScriptsRunWhateverTheirNameAndModeBits) {
  // Not executable, named like a Windows program: still run by its "#!" line.
  temp_.WriteFile("Setting.exe", "#!/bin/sh\necho \"$1|$2\" > out.txt\nexit 3\n");
  // Plain shell text without "#!" runs through the shell.
  temp_.WriteFile("plain.exe", "echo plain > plain.txt\n");
  kernel_test::ScopedCurrentDirectory cwd(temp_.Path());
  EXPECT_EQ(Run("setting.exe \"two words\" x\\y"), 3);
  EXPECT_EQ(temp_.ReadFile("out.txt"), "two words|x\\y\n");
  EXPECT_EQ(Run("plain"), 0);  // ".exe" is tried after the name as written
  EXPECT_EQ(temp_.ReadFile("plain.txt"), "plain\n");
}

// The script writes the folder it runs in, so where.txt proves both where the child started and
// that "work" was resolved to "Work" on disk.
TEST_F(ProcessesTest, CurrentDirectoryAndApplicationName) {
  temp_.WriteFile("bin/tool.exe", "#!/bin/sh\npwd > where.txt\n");
  std::filesystem::create_directory(temp_.Path() / "Work");
  const std::string tool = Win(temp_.Path()) + "\\BIN\\TOOL.EXE";
  const std::string work = Win(temp_.Path()) + "\\work";
  EXPECT_EQ(Run("\"" + tool + "\"", work.c_str()), 0);
  EXPECT_EQ(temp_.ReadFile("Work/where.txt"), (temp_.Path() / "Work").string() + "\n");
  EXPECT_EQ(Run("", work.c_str(), tool.c_str()), 0);
}

TEST_F(ProcessesTest, FailuresToStart) {
  // The explicit length of 6 keeps the zero bytes, at which a plain C string would end.
  temp_.WriteFile("windows.exe", std::string("MZ\x90\0\x03\0", 6));
  kernel_test::ScopedCurrentDirectory cwd(temp_.Path());
  // A missing file in an existing folder and a missing folder give different errors.
  struct Case {
    std::string commandLine;
    DWORD error;
  } cases[] = {
      {"missing.exe", ERROR_FILE_NOT_FOUND},
      {"none\\missing.exe", ERROR_PATH_NOT_FOUND},
      {"windows.exe", ERROR_BAD_EXE_FORMAT},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(Run(c.commandLine), -1) << c.commandLine;
    EXPECT_EQ(GetLastError(), c.error) << c.commandLine;
  }
  temp_.WriteFile("ok.exe", "#!/bin/sh\n");
  // The fault strikes one start: the first run fails with the injected error, and the second runs
  // the same script normally.
  platform::ScopedFault fault(platform::Fault::ProcessStart, 1, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(Run("ok.exe"), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(Run("ok.exe"), 0);
}

// The script loops until a file named "go" appears, so the test decides when the child ends and
// the checks on a running process do not depend on timing. The child inherits the current
// directory, which is how it sees that file.
TEST_F(ProcessesTest, ProcessObjectIsStillActiveUntilTheEnd) {
  temp_.WriteFile("wait.exe", "#!/bin/sh\nwhile [ ! -e go ]; do sleep 0.01; done\nexit 7\n");
  kernel_test::ScopedCurrentDirectory cwd(temp_.Path());
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  char line[] = "wait.exe";
  ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  auto process = platform::LookupHandleAs<platform::ProcessObject>(info.hProcess);
  ASSERT_TRUE(process);
  EXPECT_EQ(process->ProcessId(), static_cast<pid_t>(info.dwProcessId));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  // While the child runs, the call succeeds and gives STILL_ACTIVE in place of an exit code.
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_FALSE(process->HasEnded());
  // A timeout of 0 asks for the state without waiting.
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // Lets the child leave its loop and exit with 7.
  temp_.WriteFile("go", "");
  EXPECT_EQ(WaitForExit(info.hProcess), 7u);
  EXPECT_TRUE(process->HasEnded());
  EXPECT_FALSE(GetExitCodeProcess(info.hThread, &code));  // a thread handle is no process
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
}

}  // namespace
