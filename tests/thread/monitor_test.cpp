/*
 * Exercises the monitor's wait and notify rules with real threads. Each Waiter takes the lock,
 * waits once and publishes its outcome through atomics. A test polls the waiter count before it
 * notifies, because a notification that finds nobody waiting is lost. Waiters are joined on
 * destruction, so a test has to wake each one that waits without a timeout before it leaves.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "Common/vornException.h"
#include "Thread/vornMonitor.h"
#include "thread_test_support.h"

using namespace vornSDK::Thread;
using vornSDK::Common::CIllegalMonitorStateException;
using thread_test::Eventually;
using thread_test::kHang;

namespace {

// Wait gives up the lock while it blocks, so a count of n read under the lock means that n threads
// are already inside Wait.
size_t Waiters(CMonitor& monitor) {
  CCriticalSectionLock guard(monitor);
  return monitor.GetWaiterCount();
}

// A plain thread that waits on the monitor once and records the result.
struct Waiter {
  Waiter(CMonitor& monitor, DWORD timeout)
      : worker([this, &monitor, timeout] {
          CCriticalSectionLock guard(monitor);
          id = GetCurrentThreadId();
          result = monitor.Wait(timeout);
          heldAfter = monitor.IsLocked();
          // Stored last, so a test that sees it true also sees the id, the result and heldAfter.
          done = true;
        }) {}
  ~Waiter() { worker.join(); }
  std::atomic<DWORD> id{0};
  std::atomic<DWORD> result{WAIT_FAILED};
  std::atomic<bool> heldAfter{false};
  std::atomic<bool> done{false};
  // Declared last: the thread starts in the constructor and writes the atomics above, which must
  // exist by then.
  std::thread worker;
};

TEST(Monitors, NotifyWakesTheMostRecentWaiter) {
  CMonitor monitor;
  Waiter first(monitor, INFINITE);
  ASSERT_TRUE(Eventually([&] { return Waiters(monitor) == 1; }));
  // Started only once the first is counted, which fixes the order of arrival that the notification
  // is checked against.
  Waiter second(monitor, INFINITE);
  ASSERT_TRUE(Eventually([&] { return Waiters(monitor) == 2; }));
  {
    CCriticalSectionLock guard(monitor);
    monitor.Notify();
  }
  ASSERT_TRUE(Eventually([&] { return second.done.load(); }));
  EXPECT_EQ(second.result.load(), WAIT_OBJECT_0);
  EXPECT_TRUE(second.heldAfter.load());
  EXPECT_FALSE(first.done.load());
  EXPECT_EQ(Waiters(monitor), 1u);
  {
    CCriticalSectionLock guard(monitor);
    monitor.Notify();
  }
  ASSERT_TRUE(Eventually([&] { return first.done.load(); }));
  EXPECT_EQ(Waiters(monitor), 0u);
}

TEST(Monitors, NotifyAllWakesEveryWaiterAndNotifyThreadOnlyItsOwn) {
  CMonitor monitor;
  {
    CCriticalSectionLock guard(monitor);
    monitor.Notify();  // nobody waits: nothing happens
    monitor.NotifyAll();
    monitor.NotifyThread(12345);
  }
  Waiter a(monitor, INFINITE);
  Waiter b(monitor, INFINITE);
  Waiter c(monitor, INFINITE);
  ASSERT_TRUE(Eventually([&] { return Waiters(monitor) == 3; }));
  {
    CCriticalSectionLock guard(monitor);
    // The id is stored before Wait is entered, so it is valid once all three are counted.
    monitor.NotifyThread(b.id.load());
  }
  ASSERT_TRUE(Eventually([&] { return b.done.load(); }));
  EXPECT_FALSE(a.done.load());
  EXPECT_FALSE(c.done.load());
  {
    CCriticalSectionLock guard(monitor);
    monitor.NotifyAll();
  }
  ASSERT_TRUE(Eventually([&] { return a.done.load() && c.done.load(); }));
  EXPECT_EQ(a.result.load(), WAIT_OBJECT_0);
  EXPECT_EQ(c.result.load(), WAIT_OBJECT_0);
}

TEST(Monitors, ARemovedWaiterIsNoLongerNotified) {
  CMonitor monitor;
  // The timeout is finite because nothing will wake this waiter after its removal; with INFINITE
  // the join would hang.
  Waiter waiter(monitor, 200);
  ASSERT_TRUE(Eventually([&] { return Waiters(monitor) == 1; }));
  {
    CCriticalSectionLock guard(monitor);
    monitor.RemoveWaiter(waiter.id.load());
    EXPECT_EQ(monitor.GetWaiterCount(), 0u);
    monitor.Notify();
  }
  ASSERT_TRUE(Eventually([&] { return waiter.done.load(); }));
  EXPECT_EQ(waiter.result.load(), WAIT_TIMEOUT);
}

TEST(Monitors, AZeroWaitTimesOutWithTheLockHeldAgain) {
  CMonitor monitor;
  CCriticalSectionLock guard(monitor);
  EXPECT_EQ(monitor.Wait(0), WAIT_TIMEOUT);
  EXPECT_TRUE(monitor.IsLocked());
  // The wait restores exactly the one level that the guard had taken.
  EXPECT_EQ(monitor.GetEnterCount(), 1);
  EXPECT_EQ(monitor.GetWaiterCount(), 0u);
}

TEST(Monitors, EveryOperationNeedsTheLock) {
  CMonitor monitor;
  EXPECT_THROW(monitor.Wait(0), CIllegalMonitorStateException);
  EXPECT_THROW(monitor.Notify(), CIllegalMonitorStateException);
  EXPECT_THROW(monitor.NotifyAll(), CIllegalMonitorStateException);
  EXPECT_THROW(monitor.NotifyThread(1), CIllegalMonitorStateException);
  EXPECT_THROW(monitor.RemoveWaiter(1), CIllegalMonitorStateException);
  // Held by another thread is not held by the caller.
  Waiter holder(monitor, INFINITE);
  ASSERT_TRUE(Eventually([&] { return Waiters(monitor) == 1; }));
  std::atomic<bool> raised{false};
  std::thread([&] {
    try {
      monitor.Notify();
    } catch (const CIllegalMonitorStateException&) {
      raised = true;
    }
  }).join();
  EXPECT_TRUE(raised.load());
  // The refused call woke nobody.
  EXPECT_EQ(Waiters(monitor), 1u);
  {
    CCriticalSectionLock guard(monitor);
    monitor.NotifyAll();
  }
}

TEST(Monitors, AWaitInsideANestedLockKeepsHoldingIt) {
  CMonitor monitor;
  CCriticalSectionLock outer(monitor);
  CCriticalSectionLock inner(monitor);
  EXPECT_EQ(monitor.Wait(0), WAIT_TIMEOUT);
  // Each guard added one level and both are counted after the wait, so the two unlocks at the end
  // of the scope stay balanced.
  EXPECT_EQ(monitor.GetEnterCount(), 2);
}

}  // namespace
