// A thread object destroyed while its body ignores the stop request leaves
// one "Failed Terminate" entry in the log. Its own executable: the log file
// is named after the program and rewritten by every process that opens it.
#include <gtest/gtest.h>
#include <platform/paths.h>
#include <windows.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "Common/vornLog.h"
#include "Common/vornModule.h"
#include "Common/vornPath.h"
#include "Thread/vornThread.h"
#include "Thread/vornThreadLoop.h"
#include "Thread/vornThreadManager.h"
#include "thread_test_support.h"

using namespace vornSDK::Thread;
using namespace vornSDK::Common;
using thread_test::Eventually;
using thread_test::Gate;
using thread_test::MakeRunnable;

namespace {

std::string ReadLog() {
  GetLogStream().flush();
  const std::string file = GetModuleDirectory() + "log\\" + ReplaceExtension(GetModuleFileName(), "log");
  const auto native = platform::NativePath(file.c_str());
  if (!native) return {};
  std::ifstream in(*native, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(FailedTerminate, OneEntryPerObjectThatCouldNotStopItsBody) {
  ASSERT_TRUE(GetLogStream().good());
  const std::string before = ReadLog();
  Gate release;
  std::atomic<int> ended{0};
  auto stubborn = MakeRunnable([&] {
    release.WaitOpen();
    ++ended;
  });
  {
    CThread thread(100);
    ASSERT_TRUE(thread.Start(stubborn));
  }
  {
    // A loop's body is its own member, so its step must never come back once
    // the object is gone: this one stays blocked until the process ends.
    auto* never = new Gate;
    CThreadLoop loop(10, 100);
    ASSERT_TRUE(loop.Start(thread_test::MakeStep([never] {
                             never->WaitOpen(INFINITE);
                             return false;
                           }),
                           0, 0));
  }
  const std::string after = ReadLog();
  ASSERT_GE(after.size(), before.size());
  const std::string added = after.substr(before.size());
  EXPECT_EQ(Count(added, "Failed Terminate"), 2u) << added;
  EXPECT_EQ(Count(added, "vornThread.cpp(40)"), 1u) << added;
  EXPECT_EQ(Count(added, "vornThreadLoop.cpp(36)"), 1u) << added;

  // The abandoned callback body ends later without touching its destroyed
  // object, and the manager no longer waits for either.
  release.Open();
  ASSERT_TRUE(Eventually([&] { return ended.load() == 1; }));
  GetThreadManager().WaitAll();
}

}  // namespace
