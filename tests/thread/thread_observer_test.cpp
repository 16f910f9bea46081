/*
 * Checks the observer, a thread that holds other threads and drops its reference once they end or
 * once it is stopped itself. Workers end through a gate or their stop event and record which
 * thread destroyed them, which shows where the last reference was released. The tests start the
 * observer and the workers first, then add, then end one side and look at what is still observed.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <vector>

#include "Thread/vornThreadObserver.h"
#include "thread_test_support.h"

using namespace vornSDK::Thread;
using thread_test::Eventually;
using thread_test::Gate;
using thread_test::kHang;
using thread_test::MakeRunnable;

namespace {

// A worker that ends when its gate opens or when it is asked to stop, after an
// optional delay; it tells on which thread its object was destroyed.
class Worker : public CThread {
 public:
  Worker(Gate& gate, std::atomic<DWORD>* destroyedOn = nullptr, DWORD delayAfterStop = 0)
      : CThread(kHang), gate(gate), destroyedOn(destroyedOn), delayAfterStop(delayAfterStop) {}
  ~Worker() override {
    // Must come first: Run uses this object's members, so the body has to be over before they go.
    // The id is stored afterwards, so a nonzero value also means that the body has ended.
    TerminateAndWait(kHang);
    if (destroyedOn != nullptr) *destroyedOn = GetCurrentThreadId();
  }
  DWORD Run() override {
    HANDLE both[2] = {gate.Handle(), GetStopEvent().GetHandle()};
    // Index 0 is the gate and index 1 the stop event. If both are signalled the lower index wins,
    // so the end counts as the gate's and stoppedByRequest stays false.
    if (WaitForMultipleObjects(2, both, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
      ::Sleep(delayAfterStop);
      stoppedByRequest = true;
    }
    return 0;
  }
  std::atomic<bool> stoppedByRequest{false};

 private:
  // Held by reference, so the gate has to outlive the body that waits on it.
  Gate& gate;
  std::atomic<DWORD>* destroyedOn;
  const DWORD delayAfterStop;
};

// Takes ownership of the raw pointer. The start is checked with EXPECT because ASSERT can only be
// used in functions returning void.
ObservedThread Started(Worker* worker) {
  ObservedThread thread(worker);
  EXPECT_TRUE(thread->Start(0, 0));
  return thread;
}

class CountingObserver : public CThreadObserver {
 public:
  CountingObserver() : CThreadObserver(kHang) {}
  std::atomic<int> empties{0};

 protected:
  void OnEmpty() override { ++empties; }
};

TEST(ThreadObserver, AThreadIsReleasedOnTheObserversThreadWhenItEnds) {
  CountingObserver observer;
  ASSERT_TRUE(observer.Start(0, 0));
  Gate gate;
  std::atomic<DWORD> destroyedOn{0};
  {
    // The inner scope drops the test's own reference, which leaves the observer with the last one,
    // so the worker is destroyed on the observer's thread.
    ObservedThread thread = Started(new Worker(gate, &destroyedOn));
    ASSERT_TRUE(observer.Add(thread));
    EXPECT_FALSE(observer.Add(thread));  // already observed
    EXPECT_EQ(observer.GetObservedCount(), 1u);
  }
  gate.Open();
  ASSERT_TRUE(Eventually([&] { return destroyedOn.load() != 0; }));
  EXPECT_EQ(destroyedOn.load(), observer.GetThreadId());
  EXPECT_EQ(observer.GetObservedCount(), 0u);
  // Polled, because the destructor publishes its id before the observer need have reached OnEmpty.
  ASSERT_TRUE(Eventually([&] { return observer.empties.load() == 1; }));
  EXPECT_EQ(observer.TerminateAndWait(kHang), WAIT_OBJECT_0);
}

TEST(ThreadObserver, StoppingTheObserverStopsEveryObservedThreadTogether) {
  CThreadObserver observer(kHang);
  ASSERT_TRUE(observer.Start(0, 0));
  Gate never;
  for (size_t i = 0; i < CThreadObserver::MaxObserved(); ++i) {
    // The local reference ends with each pass, so the observer alone keeps these workers alive.
    ObservedThread thread = Started(new Worker(never));
    ASSERT_TRUE(observer.Add(thread)) << i;
  }
  Gate spareGate;
  ObservedThread spare = Started(new Worker(spareGate));
  EXPECT_FALSE(observer.Add(spare));  // the 62nd
  EXPECT_FALSE(observer.Add(ObservedThread()));
  EXPECT_EQ(observer.GetObservedCount(), CThreadObserver::MaxObserved());

  // No gate is opened for the observed workers, so only the stop passed on by the observer can end
  // them.
  EXPECT_EQ(observer.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_EQ(observer.GetObservedCount(), 0u);  // all stopped, awaited and dropped
  EXPECT_FALSE(observer.Add(spare));  // stopped: nothing is taken any more
  spareGate.Open();
}

TEST(ThreadObserver, TerminateAllWaitsForSlowThreadsToEnd) {
  CThreadObserver observer(kHang);
  ASSERT_TRUE(observer.Start(0, 0));
  Gate never;
  // Each worker lingers 200 ms after its stop request, so an observer that asked without waiting
  // would leave them running. The test keeps its own references to inspect them after the observer
  // has let go.
  ObservedThread slow[2] = {Started(new Worker(never, nullptr, 200)), Started(new Worker(never, nullptr, 200))};
  for (auto& thread : slow) ASSERT_TRUE(observer.Add(thread));
  EXPECT_EQ(observer.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_EQ(observer.GetObservedCount(), 0u);
  for (auto& thread : slow) {
    auto* worker = static_cast<Worker*>(thread.get());
    EXPECT_TRUE(worker->stoppedByRequest.load());
    EXPECT_FALSE(worker->IsRunning());
  }
}

TEST(ThreadObserver, AddAfterAStopRequestIsRefusedAndTheObserverStillEnds) {
  CThreadObserver observer(kHang);
  ASSERT_TRUE(observer.Start(0, 0));
  // Only asks and does not wait, so the Add below may come while the observer is still on its way
  // out.
  observer.RequestStop();
  Gate gate;
  ObservedThread thread = Started(new Worker(gate));
  EXPECT_FALSE(observer.Add(thread));
  EXPECT_EQ(observer.TerminateAndWait(kHang), WAIT_OBJECT_0);
  // The refused worker was never the observer's to stop; it still runs and is ended here.
  gate.Open();
  EXPECT_EQ(thread->TerminateAndWait(kHang), WAIT_OBJECT_0);
}

TEST(ThreadObserver, AnIdleObserverSleepsUntilWokenOrStopped) {
  CThreadObserver observer(kHang);
  ASSERT_TRUE(observer.Start(0, 0));
  // Two wakes with nothing to observe: neither may end the observer, which has to go back to
  // waiting.
  observer.GetWakeEvent().Set();
  observer.GetWakeEvent().Set();
  EXPECT_TRUE(observer.IsRunning());
  EXPECT_EQ(observer.TerminateAndWait(kHang), WAIT_OBJECT_0);
  EXPECT_FALSE(observer.IsRunning());
}

}  // namespace
