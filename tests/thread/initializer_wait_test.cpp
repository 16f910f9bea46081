/*
 * Checks that destroying the library initializer blocks until the running thread objects have
 * ended, by reading the count of finished bodies right after its scope.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "Common/vornInitializer.h"
#include "Thread/vornThread.h"
#include "thread_test_support.h"

using namespace vornSDK::Thread;
using thread_test::Gate;
using thread_test::kHang;
using thread_test::MakeRunnable;

namespace {

TEST(InitializerEnd, WaitsUntilEveryThreadHasEnded) {
  Gate release;
  std::atomic<int> ended{0};
  auto body = MakeRunnable([&] {
    release.WaitOpen();
    ::Sleep(30);
    ++ended;
  });
  CThread first(kHang), second(kHang);
  std::thread opener;
  {
    char commandLine[] = "";
    vornSDK::Common::CInitializer initializer(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    ASSERT_TRUE(first.Start(body));
    ASSERT_TRUE(second.Start(body));
    opener = std::thread([&] {
      ::Sleep(20);
      release.Open();
    });
  }
  // Each body sleeps 30 ms after the gate opens, so a destructor that did not wait would leave
  // this at 0.
  EXPECT_EQ(ended.load(), 2);
  opener.join();
}

}  // namespace
