// synchronized_ptr: the smart_ptr checks under its own lock, and sharing one
// object between threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "VTL/synchronized_ptr.h"

using namespace vornSDK::Common;
using namespace vornSDK::VTL;

namespace {

// Checks that synchronized_ptr raises the same exceptions as smart_ptr without keeping its lock,
// and that copies in several threads share one object destroyed once. Counter's fields are atomic,
// so the increments of several threads add up whatever the pointer itself locks.
struct Counter {
  static std::atomic<int> destroyed;
  std::atomic<int> value{0};
  ~Counter() { ++destroyed; }
};
std::atomic<int> Counter::destroyed{0};

TEST(SynchronizedPtr, ChecksAndLeavesTheLockWhenRaising) {
  synchronized_ptr<Counter> empty;
  EXPECT_THROW(empty->value++, CNullPointerException);
  // operator-> has raised by now; a lock still held would block the next access from another
  // thread.
  EXPECT_FALSE(empty.GetLock().IsLocked());
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_FALSE(empty);

  Counter local;
  synchronized_ptr<Counter> plain;
  plain.reset(&local, true, 0);
  EXPECT_THROW(plain[0], CIndexOutOfBoundsException);
  EXPECT_FALSE(plain.GetLock().IsLocked());
}

TEST(SynchronizedPtr, CopiesShareTheObject) {
  Counter::destroyed = 0;
  {
    synchronized_ptr<Counter> first(new Counter);
    synchronized_ptr<Counter> second = first;
    synchronized_ptr<Counter> third;
    third = second;
    EXPECT_EQ(first.get_smart_ptr().use_count(), 4);  // three holders and the copy asked for
    third->value = 3;
    EXPECT_EQ(first->value.load(), 3);
    first.reset();
    second.release();
    EXPECT_EQ(Counter::destroyed.load(), 0);
  }
  EXPECT_EQ(Counter::destroyed.load(), 1);
}

TEST(SynchronizedPtr, ThreadsCopyAndReleaseOneObject) {
  Counter::destroyed = 0;
  {
    synchronized_ptr<Counter> shared(new Counter);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 500; ++i) {
          // Each round takes and drops a share, so the count changes in four threads at once while
          // 4 * 500 increments reach one Counter.
          synchronized_ptr<Counter> local = shared;
          local->value++;
        }
      });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(shared->value.load(), 2000);
    // shared and the temporary smart_ptr returned here make 2; a higher number would mean a share
    // that a thread never gave back.
    EXPECT_EQ(shared.get_smart_ptr().use_count(), 2);
  }
  EXPECT_EQ(Counter::destroyed.load(), 1);
}

}  // namespace
