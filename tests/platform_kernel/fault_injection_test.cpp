/*
 * Checks the switch that makes chosen file operations fail on demand, which other tests use to
 * reach error paths. A test arms a fault with a count and an error code, calls the Win32 function,
 * and looks at both the result and the last error. Faults can be armed by a plain call or for the
 * length of a scope. Armed faults outlive the call that set them, so the fixture clears them after
 * each test.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <platform/fault_injection.h>

#include <functional>

#include "kernel_test_support.h"
#include "support/temp_dir.h"

namespace {

class FaultTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a fault left armed cannot spoil the next test.
  void TearDown() override { platform::ClearAllFaults(); }
  std::string W(const std::string& relative) const { return kernel_test::Win(temp_.Path()) + "\\" + relative; }
  vorn_test::TempDir temp_;
};

TEST_F(FaultTest, EachKindFailsItsCallsWithTheChosenError) {
  temp_.WriteFile("f.txt", "data");
  // Opened before any fault is armed, because the read and write rows need a working handle.
  HANDLE file = CreateFileA(W("f.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char buffer[8];
  DWORD done = 0;
  struct Case {
    platform::Fault fault;
    const char* what;
    // Turns each API's own way of reporting failure into a bool, so one loop can drive them all.
    std::function<bool()> call;
  } cases[] = {
      {platform::Fault::FileOpen, "open",
       [&] { return CreateFileA(W("g.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr) != INVALID_HANDLE_VALUE; }},
      {platform::Fault::FileRead, "read", [&] { return ReadFile(file, buffer, 4, &done, nullptr) != FALSE; }},
      {platform::Fault::FileWrite, "write", [&] { return WriteFile(file, "x", 1, &done, nullptr) != FALSE; }},
      {platform::Fault::SetAttributes, "attributes", [&] { return SetFileAttributesA(W("f.txt").c_str(), FILE_ATTRIBUTE_NORMAL) != FALSE; }},
      {platform::Fault::CreateDirectory, "folder", [&] { return CreateDirectoryA(W("d").c_str(), nullptr) != FALSE; }},
  };
  for (const auto& c : cases) {
    platform::FailNext(c.fault, 1, ERROR_DISK_FULL);
    // Clearing the last error first proves that the code seen below was set by the failing call.
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL)) << c.what;
    EXPECT_TRUE(c.call()) << c.what << " works again once the failure is used";
  }
  CloseHandle(file);
}

// A count of 2 fails exactly two calls and lets the third through. With no error given, the code
// is ERROR_ACCESS_DENIED.
TEST_F(FaultTest, CountsAndScopes) {
  temp_.WriteFile("f.txt", "");
  const std::string path = W("f.txt");
  platform::FailNext(platform::Fault::SetAttributes, 2);
  EXPECT_FALSE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
  {
    // A count of -1 does not run out; the failures last until the scope ends, as the call after
    // the block shows.
    platform::ScopedFault always(platform::Fault::SetAttributes, -1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
  }
  EXPECT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
}

// A write that fails partway through a copy must report its error and also remove the destination
// it had begun.
TEST_F(FaultTest, CopyFailureLeavesNoHalfFile) {
  temp_.WriteFile("src.bin", std::string(100000, 'x'));
  platform::ScopedFault fault(platform::Fault::FileWrite, 1, ERROR_DISK_FULL);
  EXPECT_FALSE(CopyFileA(W("src.bin").c_str(), W("dst.bin").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "dst.bin"));
}

}  // namespace
