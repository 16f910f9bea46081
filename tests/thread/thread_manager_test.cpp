/*
 * Checks how the thread manager waits for and stops its threads, and the per-thread values that
 * also name the running thread object. Threads started normally are known to the global manager
 * without further calls. Tests that need full control use a manager of their own and register by
 * hand, which also keeps a stop away from unrelated threads. Since a fault here would mostly show
 * as a hang, blocking calls run on helper threads or behind gates.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "Thread/vornThread.h"
#include "Thread/vornThreadLocal.h"
#include "Thread/vornThreadManager.h"
#include "thread_test_support.h"

using namespace vornSDK::Thread;
using thread_test::Eventually;
using thread_test::Gate;
using thread_test::kHang;
using thread_test::MakeRunnable;

namespace {

TEST(ThreadManager, WaitAllReturnsAtOnceWithoutThreads) {
  // Nothing ever notifies this manager, so a WaitAll that waited at all would
  // never return: returning proves it did not wait.
  CThreadManager manager;
  std::atomic<bool> returned{false};
  std::thread waiter([&] {
    manager.WaitAll();
    returned = true;
  });
  const bool ended = Eventually([&] { return returned.load(); });
  if (!ended) {
    // Destroying a std::thread that is still joinable would terminate the program before the
    // failure is reported.
    waiter.detach();  // hung on the monitor; the process ends with the test
    FAIL() << "WaitAll waited although no thread is registered";
  }
  waiter.join();
  EXPECT_EQ(manager.GetThreadCount(), 0u);
}

TEST(ThreadManager, WaitAllReturnsAfterEveryThreadHasEnded) {
  Gate release;
  CThread first(kHang), second(kHang);
  std::atomic<int> ended{0};
  auto body = MakeRunnable([&] {
    release.WaitOpen();
    ::Sleep(20);
    ++ended;
  });
  ASSERT_TRUE(first.Start(body));
  ASSERT_TRUE(second.Start(body));

  std::atomic<bool> waited{false};
  std::atomic<int> endedWhenReturned{-1};
  std::thread waiter([&] {
    GetThreadManager().WaitAll();
    // Copied the moment WaitAll returns; reading the counter only after the join could hide an
    // early return.
    endedWhenReturned = ended.load();
    waited = true;
  });
  ::Sleep(20);
  EXPECT_FALSE(waited.load());
  release.Open();
  waiter.join();
  EXPECT_EQ(endedWhenReturned.load(), 2);
  first.TerminateAndWait(kHang);
  second.TerminateAndWait(kHang);
}

TEST(ThreadManager, StopAllStopsTheOthersAndNeverWaitsForTheCaller) {
  CThreadManager manager;
  CThread workers[2] = {CThread(kHang), CThread(kHang)};
  std::atomic<bool> answers[2] = {false, false};
  for (auto& worker : workers) {
    // Captured by value below, because the body outlives this pass of the loop.
    CThread* self = &worker;
    ASSERT_TRUE(worker.Start(MakeRunnable([&manager, self] {
      manager.RegisterThread(self);
      while (self->CanContinue()) self->Sleep(INFINITE);
      // StopAll waits for this removal; a body that left without it would keep the stopper
      // blocked.
      manager.UnregisterThread(self);
    })));
  }
  // Both must be registered before the stopper starts, or StopAll could miss one.
  ASSERT_TRUE(Eventually([&] { return manager.GetThreadCount() == 2; }));

  CThread stopper(kHang);
  CThread* self = &stopper;
  ASSERT_TRUE(stopper.Start(MakeRunnable([&, self] {
    manager.RegisterThread(self);
    answers[0] = manager.StopAll();  // returns once only the caller is left
    answers[1] = manager.StopAll();  // a second stop answers false at once
    manager.UnregisterThread(self);
  })));
  // (TerminateAndWait would forget the stopper's id, which StopAll compares.)
  ASSERT_TRUE(Eventually([&] { return manager.GetThreadCount() == 0; }));
  EXPECT_EQ(stopper.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_TRUE(answers[0].load());
  EXPECT_FALSE(answers[1].load());
  for (auto& worker : workers) {
    // The stop request reached each worker through the manager, before the direct TerminateAndWait
    // below.
    EXPECT_FALSE(worker.CanContinue());
    EXPECT_EQ(worker.TerminateAndWait(kHang), WAIT_OBJECT_0);
  }
  EXPECT_EQ(manager.GetThreadCount(), 0u);
}

TEST(ThreadManager, AHeldThreadIsAwaitedUntilItUnregisters) {
  CThreadManager manager;
  vornSDK::VTL::smart_ptr<CThread> thread(new CThread(kHang));
  // The thread is never started, so holding it must by itself be enough to make WaitAll wait.
  manager.Hold(thread, vornSDK::VTL::smart_ptr<IHeldCompanion>(new IHeldCompanion));
  // If this empty hold were counted, the single UnregisterThread below could not free the waiter.
  manager.Hold(vornSDK::VTL::smart_ptr<CThread>(), {});  // nothing to hold
  std::atomic<bool> waited{false};
  std::thread waiter([&] {
    manager.WaitAll();
    waited = true;
  });
  ::Sleep(20);
  EXPECT_FALSE(waited.load());
  manager.UnregisterThread(thread.get());
  waiter.join();
  EXPECT_TRUE(waited.load());
}

TEST(ThreadLocals, OneValuePerThread) {
  CThreadLocal<int> value;
  EXPECT_EQ(value.Get(), 0);  // value-initialised, and an entry is left
  EXPECT_EQ(value.GetCount(), 1u);
  value.Set(7);
  // Runs on a second thread, whose Set(3) must leave the 7 of this one alone. It is joined at
  // once, so the checks after it see its final state.
  std::thread([&] {
    EXPECT_EQ(value.Get(), 0);
    value.Set(3);
    EXPECT_EQ(value.Get(), 3);
    value.RemoveCurrent();
    value.RemoveCurrent();  // without an entry: nothing
  }).join();
  EXPECT_EQ(value.Get(), 7);
  // The other thread removed its own entry, so only this thread's is left.
  EXPECT_EQ(value.GetCount(), 1u);
  value.Clear();
  EXPECT_EQ(value.GetCount(), 0u);
  // The 7 went with Clear; asking again starts from a fresh zero.
  EXPECT_EQ(value.Get(), 0);
}

TEST(ThreadLocals, CurrentThreadNamesTheRunningThreadObject) {
  // The test itself does not run inside a CThread, so there is no object to name.
  EXPECT_EQ(CurrentThread().Get(), nullptr);
  // Read after the Get above, which leaves an entry for this thread; taken earlier, the baseline
  // could be one too low.
  const size_t entries = CurrentThread().GetCount();
  CThread thread(kHang);
  std::atomic<CThread*> seen{nullptr};
  std::atomic<DWORD> id{0};
  ASSERT_TRUE(thread.Start(MakeRunnable([&] {
    seen = CurrentThread().Get();
    id = GetCurrentThreadId();
  })));
  EXPECT_EQ(thread.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_EQ(seen.load(), &thread);
  // The entry is erased when the body has ended.
  EXPECT_EQ(CurrentThread().GetCount(), entries);
}

}  // namespace
