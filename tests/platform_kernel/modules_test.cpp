/*
 * Exercises module loading, function lookup and process enumeration as a Windows program sees
 * them, on a system where the program's own path comes from /proc. Most tests follow the Windows
 * order: load or find a module, look up a function by name, call it through a typed pointer, then
 * release the module. Loaded modules are state of the whole process, so a test that leaves one
 * loaded can change what a later test sees. Injected faults stand in for failures that are hard to
 * cause for real.
 */
#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <unistd.h>
#include <windows.h>

#include <platform/codepage.h>
#include <platform/fault_injection.h>
#include <platform/modules.h>

#include <climits>
#include <string>

#include "kernel_test_support.h"
#include "support/temp_dir.h"

namespace {

// readlink writes no terminator, so the string is built from the returned byte count.
std::string ProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  return platform::WindowsPath(std::string(buffer, static_cast<size_t>(n)));
}

// Truncation shows in the last error and not in the count alone: a size equal to the path length
// also answers that length, but one character is lost to the terminator. With size 5 the answer is
// 5 and the buffer holds four characters plus the terminator.
TEST(Modules, ModuleFileNameAndItsTruncation) {
  const std::string full = ProgramPath();
  // The full path and its terminator must fit MAX_PATH, or the rows that expect the whole text
  // could not hold.
  ASSERT_LT(full.size(), static_cast<size_t>(MAX_PATH));
  const DWORD length = static_cast<DWORD>(full.size());
  struct Case {
    DWORD size;
    DWORD answer;
    std::string text;
    DWORD error;
  } cases[] = {
      {MAX_PATH, length, full, 0},
      {length + 1, length, full, 0},
      {length, length, full.substr(0, length - 1), ERROR_INSUFFICIENT_BUFFER},
      {5, 5, full.substr(0, 4), ERROR_INSUFFICIENT_BUFFER},
  };
  for (const auto& c : cases) {
    char buffer[MAX_PATH];
    // Cleared so that the rows expecting 0 do not read an error left by an earlier call.
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.size), c.answer) << c.size;
    EXPECT_EQ(std::string(buffer), c.text) << c.size;
    EXPECT_EQ(GetLastError(), c.error) << c.size;
  }
  char buffer[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameA(platform::MainInstance(), buffer, MAX_PATH), length);
  EXPECT_EQ(full[0], '\\');
  EXPECT_EQ(full.find('/'), std::string::npos);
}

// Library names match in any letter case, without ".dll" and with a folder in front, whereas
// function names are case-sensitive: "makesuredirectorypathexists" is not found.
TEST(Modules, BuiltInLibrariesByName) {
  struct Case {
    const char* library;
    const char* function;
    DWORD loadError;  // 0: loads
    DWORD lookupError;  // 0: found
  } cases[] = {
      {"IMAGEHLP.dll", "MakeSureDirectoryPathExists", 0, 0},
      {"imagehlp", "MakeSureDirectoryPathExists", 0, 0},
      {"C:\\WINDOWS\\system32\\ImageHlp.DLL", "MakeSureDirectoryPathExists", 0, 0},
      {"IMAGEHLP.dll", "makesuredirectorypathexists", 0, ERROR_PROC_NOT_FOUND},
      {"KERNEL32.DLL", "CreateToolhelp32Snapshot", 0, 0},
      {"kernel32.dll", "Process32First", 0, 0},
      {"kernel32.dll", "Process32Next", 0, 0},
      {"kernel32.dll", "NoSuchFunction", 0, ERROR_PROC_NOT_FOUND},
      {"NOSUCH.dll", nullptr, ERROR_MOD_NOT_FOUND, 0},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    HMODULE module = LoadLibraryA(c.library);
    // A row whose load fails ends here, so its null function name does not reach GetProcAddress.
    if (c.loadError) {
      EXPECT_EQ(module, nullptr) << c.library;
      EXPECT_EQ(GetLastError(), c.loadError) << c.library;
      continue;
    }
    ASSERT_NE(module, nullptr) << c.library;
    const FARPROC address = GetProcAddress(module, c.function);
    EXPECT_EQ(address == nullptr, c.lookupError != 0) << c.library << " " << c.function;
    if (c.lookupError) {
      EXPECT_EQ(GetLastError(), c.lookupError);
    }
    EXPECT_TRUE(FreeLibrary(module));
  }
  // A handle that belongs to no module is reported as a missing module, not as a missing function.
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x1234), "x"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// The order matters: IMAGEHLP must answer null before the load and the loaded handle after it. A
// load that another test left unreleased would break the first check.
TEST(Modules, ModuleHandles) {
  EXPECT_EQ(GetModuleHandleA(nullptr), platform::MainInstance());
  EXPECT_NE(GetModuleHandleA("KERNEL32.DLL"), nullptr);  // loaded in every process
  EXPECT_EQ(GetModuleHandleA("IMAGEHLP.dll"), nullptr);   // only once loaded
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  HMODULE imagehlp = LoadLibraryA("IMAGEHLP.dll");
  EXPECT_EQ(GetModuleHandleA("imagehlp.DLL"), imagehlp);
  FreeLibrary(imagehlp);
}

// The count of 1 makes a single load fail; the second load succeeds although the fault object is
// still in scope.
TEST(Modules, LoadFailureFromTheFaultSeam) {
  platform::ScopedFault fault(platform::Fault::LoadLibrary, 1, ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(LoadLibraryA("IMAGEHLP.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  HMODULE module = LoadLibraryA("IMAGEHLP.dll");
  EXPECT_NE(module, nullptr);
  FreeLibrary(module);
}

// A file can be opened as plain data even where loading it as code is refused. The file is written
// as "tk01.exe" and opened as "TK01.EXE", so the lookup also has to ignore case.
TEST(Modules, DataFileModules) {
  vorn_test::TempDir temp;
  temp.WriteFile("tk01.exe", "MZ-image");
  const std::string path = kernel_test::Win(temp.Path() / "TK01.EXE");
  EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr);  // no Windows code runs here
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  const auto* image = platform::DataFileImage(module);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::string(image->begin(), image->end()), "MZ-image");
  EXPECT_TRUE(FreeLibrary(module));
  // Freeing ends the handle's life: the image can no longer be looked up, and a second free fails.
  // The bytes are therefore compared before the release.
  EXPECT_EQ(platform::DataFileImage(module), nullptr);
  EXPECT_FALSE(FreeLibrary(module));
}

TEST(Modules, MakeSureDirectoryPathExistsCreatesUpToTheLastSeparator) {
  vorn_test::TempDir temp;
  HMODULE module = LoadLibraryA("IMAGEHLP.dll");
  // GetProcAddress answers a generic function pointer, which must be cast to the function's real
  // type before it is called.
  auto makeSure = reinterpret_cast<PMAKESUREDIRECTORYPATHEXISTS>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "MakeSureDirectoryPathExists")));
  ASSERT_NE(makeSure, nullptr);
  const std::string root = kernel_test::Win(temp.Path());
  // What follows the last separator counts as a file name and is not created: "\d\e\file.txt"
  // makes d/e only, and "/f/g" makes just f.
  struct Case {
    std::string path;
    const char* created;    // the deepest folder that must exist afterwards
    const char* notCreated; // a folder that must not exist
  } cases[] = {
      {root + "\\a\\b\\c\\", "a/b/c", nullptr},
      {root + "\\d\\e\\file.txt", "d/e", "d/e/file.txt"},
      {root + "/f/g", "f", "f/g"},
      {root + "\\ソフト\\表\\", "ソフト/表", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(makeSure(c.path.c_str())) << c.path;
    // Narrow literals hold code page 932 bytes here, but the file system wants UTF-8, so the
    // expected name is converted first.
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / platform::Utf8FromCp932(c.created))) << c.path;
    if (c.notCreated) {
      EXPECT_FALSE(std::filesystem::exists(temp.Path() / c.notCreated)) << c.path;
    }
  }
  // A regular file stands where a folder would be needed, so nothing can be created below it.
  temp.WriteFile("file", "");
  EXPECT_FALSE(makeSure((root + "\\file\\sub\\").c_str()));
  {
    platform::ScopedFault fault(platform::Fault::CreateDirectory, 1, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(makeSure((root + "\\h\\").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  FreeLibrary(module);
}

// Walks the process list until it runs out, and checks the entry of the test program against what
// the system itself reports.
TEST(Modules, ProcessSnapshotFindsThisProcess) {
  HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
  auto snapshot = reinterpret_cast<PFN_CREATETOOLHELP32SNAPSHOT>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel, "CreateToolhelp32Snapshot")));
  ASSERT_NE(snapshot, nullptr);
  HANDLE handle = snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 entry;
  // The caller states the structure's size before the first call; one too small for an entry is
  // refused with ERROR_BAD_LENGTH. The real size is set before the walk starts again.
  entry.dwSize = 8;
  EXPECT_FALSE(Process32First(handle, &entry));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
  entry.dwSize = sizeof entry;
  bool found = false;
  int count = 0;
  for (BOOL more = Process32First(handle, &entry); more; more = Process32Next(handle, &entry)) {
    ++count;
    if (entry.th32ProcessID == GetCurrentProcessId()) {
      found = true;
      const std::string path = ProgramPath();
      // The entry carries the bare file name, so the path is cut after its last backslash.
      EXPECT_EQ(std::string(entry.szExeFile), path.substr(path.rfind('\\') + 1));
      EXPECT_EQ(entry.th32ParentProcessID, static_cast<DWORD>(getppid()));
      EXPECT_GE(entry.cntThreads, 1u);
    }
  }
  // Set by the call that ended the loop, which tells a finished list from a failure.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(found);
  EXPECT_GT(count, 1);
  EXPECT_TRUE(CloseHandle(handle));
}

}  // namespace

namespace {

// UTF-8 arguments are joined into one code page 932 line, with quotes around a word that contains
// a space. The tail is the same line without the program name.
TEST(Modules, ProgramArgumentsArriveAsCodePage932) {
  std::string program = "/games/tk00";
  std::string word = kernel_test::U8(u8"セーブ");
  std::string spaced = "two words";
  char* argv[] = {program.data(), word.data(), spaced.data(), nullptr};
  platform::SetProgramArguments(3, argv);
  EXPECT_STREQ(GetCommandLineA(), "/games/tk00 セーブ \"two words\"");
  EXPECT_STREQ(platform::CommandLineTail(), "セーブ \"two words\"");
}

}  // namespace
