#include <gtest/gtest.h>

#include <cstdlib>

#include "Thread/vornSharedClock.h"

using vornSDK::Thread::CSharedClock;

// A library may end the process from inside a frame (the display's connection
// lost), with the clock still held: the exit-time release must not touch state
// the platform has already destroyed.
TEST(SharedClockExit, AClockStillHeldWhenTheProcessExitsIsReleasedCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CSharedClock::AddReference();
        std::exit(3);
      },
      testing::ExitedWithCode(3), "");
}
