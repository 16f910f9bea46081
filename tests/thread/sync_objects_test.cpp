/*
 * Checks events, mutexes, scoped locks and wait sets against the state of the kernel objects
 * behind them. The rule running through the lock tests is that an unlock gives back only what the
 * lock took: a successful lock on an auto-reset event consumes the signal and the unlock sets it
 * again, while a timed-out lock restores nothing. The mutex tests cover names shared between
 * several objects.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Common/vornException.h"
#include "Thread/vornEvent.h"
#include "Thread/vornMutex.h"
#include "Thread/vornSyncLock.h"
#include "Thread/vornSyncObject.h"
#include "VTL/smart_ptr.h"

using namespace vornSDK::Thread;
using vornSDK::Common::CException;
using vornSDK::VTL::smart_ptr;

namespace {

// Asks the kernel directly, past the wrapper. On an auto-reset event a true answer also consumes
// the signal, so a second call in a row would answer false.
bool KernelSignalled(CEvent& event) { return WaitForSingleObject(event.GetHandle(), 0) == WAIT_OBJECT_0; }

TEST(Events, ManualResetRemembersItsState) {
  // The first argument selects manual reset, the second the initial state.
  CEvent event(TRUE, TRUE);
  EXPECT_TRUE(event.IsSignaled());
  EXPECT_TRUE(event.IsSignaled());  // asking does not consume
  EXPECT_TRUE(event.Reset());
  EXPECT_FALSE(event.IsSignaled());
  EXPECT_TRUE(event.Set());
  EXPECT_TRUE(event.IsSignaled());
  // Unlock of a manual-reset event changes nothing.
  EXPECT_TRUE(event.Unlock());
  EXPECT_TRUE(KernelSignalled(event));
}

TEST(Events, AutoResetSignalIsConsumedByAsking) {
  CEvent event(FALSE, FALSE);
  EXPECT_FALSE(event.IsSignaled());
  event.Set();
  EXPECT_TRUE(event.IsSignaled());
  EXPECT_FALSE(event.IsSignaled());
  // With no signal left the event counts as locked, and TryLock fails instead of blocking.
  EXPECT_TRUE(event.IsLocked());
  EXPECT_FALSE(event.TryLock());
}

TEST(Events, UnlockOfAnAutoResetEventPutsOneSignalBack) {
  CEvent event(FALSE, FALSE);
  EXPECT_TRUE(event.Unlock());  // unsignalled: set
  EXPECT_TRUE(KernelSignalled(event));
  // The kernel check above took the signal, so it is set again to reach the other case.
  event.Set();
  EXPECT_TRUE(event.Unlock());  // signalled: the test takes it, nothing is set
  EXPECT_FALSE(KernelSignalled(event));
}

// A kernel object without a handle.
class Handleless : public CSyncObject {
 public:
  BOOL Release() override { return TRUE; }
};

TEST(SyncObjects, LockAndUnlockWithoutAHandleRaise) {
  Handleless object;
  // Caught by hand because the report is inspected too. It must name the source file and line of
  // the raise, so moving those lines in vornSyncObject.cpp breaks these expectations.
  try {
    object.Lock(0);
    ADD_FAILURE() << "Lock raised nothing";
  } catch (const CException& e) {
    EXPECT_NE(e.GetReport().find("vornSyncObject.cpp(21)"), std::string::npos) << e.GetReport();
  }
  try {
    object.Unlock();
    ADD_FAILURE() << "Unlock raised nothing";
  } catch (const CException& e) {
    EXPECT_NE(e.GetReport().find("vornSyncObject.cpp(31)"), std::string::npos) << e.GetReport();
  }
  // An event whose creation failed (the name belongs to a mutex) has no handle.
  CMutex mutex;
  // Events and mutexes share one kernel namespace, so the event below cannot be created while this
  // mutex holds the name. The mutex has to stay open until then.
  mutex.Create("vorn-thread-test-taken-name", false);
  CEvent failed(FALSE, FALSE, nullptr, "vorn-thread-test-taken-name");
  EXPECT_EQ(failed.GetHandle(), nullptr);
  EXPECT_FALSE(failed.Set());
  EXPECT_FALSE(failed.Reset());
  EXPECT_THROW(failed.Lock(0), CException);
}

TEST(SyncLocks, ATimedOutLockGivesNothingBack) {
  CEvent event(FALSE, FALSE);
  {
    CSyncLock lock(&event);
    EXPECT_EQ(lock.Lock(10), WAIT_TIMEOUT);
    EXPECT_TRUE(lock.Unlock());
  }
  // Covers both the explicit Unlock and the end of the scope: neither may set an event whose
  // signal was never taken.
  EXPECT_FALSE(KernelSignalled(event));
  CSyncLock none(nullptr);
  EXPECT_EQ(none.Lock(0), WAIT_FAILED);
  EXPECT_TRUE(none.Unlock());
}

TEST(SyncLocks, ALockOverAnAutoResetEventPutsTheSignalBack) {
  CEvent event(FALSE, TRUE);
  {
    CSyncLock lock(&event);
    EXPECT_EQ(lock.Lock(0), WAIT_OBJECT_0);
    EXPECT_FALSE(KernelSignalled(event));  // taken while locked
    // (the test above consumed nothing: the lock took the signal first)
  }
  EXPECT_TRUE(KernelSignalled(event));
}

TEST(WaitSets, AddRefusesEmptyDuplicateHandlelessAndTheSixtyFifth) {
  CSyncWaitSet set;
  // An empty set fails at once instead of timing out.
  EXPECT_EQ(set.LockEx(false, 0), WAIT_FAILED);
  EXPECT_FALSE(set.Add(smart_ptr<CLockable>()));
  EXPECT_FALSE(set.Add(smart_ptr<CLockable>(new Handleless)));
  EXPECT_FALSE(set.AddHandle(nullptr));
  smart_ptr<CLockable> first(new CEvent(FALSE, FALSE));
  EXPECT_TRUE(set.Add(first));
  EXPECT_FALSE(set.Add(first));
  // Duplicates are recognised by handle, so the bare handle of an object already in the set is
  // refused as well.
  EXPECT_FALSE(set.AddHandle(first->GetHandle()));
  // Starts at 1 because the first event is already in: 63 more make 64, the most handles that one
  // WaitForMultipleObjects call accepts.
  for (int i = 1; i < 64; ++i) EXPECT_TRUE(set.Add(smart_ptr<CLockable>(new CEvent(FALSE, FALSE))));
  EXPECT_EQ(set.GetCount(), 64u);
  EXPECT_FALSE(set.Add(smart_ptr<CLockable>(new CEvent(FALSE, FALSE))));
  EXPECT_EQ(set.LockEx(false, 0), WAIT_TIMEOUT);
}

TEST(WaitSets, WaitAnyUnlocksOnlyTheObjectThatEndedIt) {
  smart_ptr<CEvent> events[3] = {smart_ptr<CEvent>(new CEvent(FALSE, FALSE)),
                                 smart_ptr<CEvent>(new CEvent(FALSE, FALSE)),
                                 smart_ptr<CEvent>(new CEvent(FALSE, TRUE))};
  {
    CSyncWaitSet set;
    for (auto& event : events) ASSERT_TRUE(set.Add(event));
    // Only the last event is signalled, so the wait ends on index 2 and takes that signal alone.
    EXPECT_EQ(set.LockEx(false, INFINITE), WAIT_OBJECT_0 + 2);
    EXPECT_FALSE(KernelSignalled(*events[2]));
  }
  // The unsignalled ones were not "given back" (which would have set them).
  EXPECT_FALSE(KernelSignalled(*events[0]));
  EXPECT_FALSE(KernelSignalled(*events[1]));
  EXPECT_TRUE(KernelSignalled(*events[2]));
}

TEST(WaitSets, WaitAllUnlocksEveryObjectAndBareHandlesGiveNothingBack) {
  smart_ptr<CEvent> a(new CEvent(FALSE, TRUE));
  CEvent bare(FALSE, TRUE);
  {
    CSyncWaitSet set;
    ASSERT_TRUE(set.Add(a));
    ASSERT_TRUE(set.AddHandle(bare.GetHandle()));
    // Lock waits for all objects; both are signalled, so it returns at once and consumes both
    // signals.
    EXPECT_EQ(set.Lock(INFINITE), WAIT_OBJECT_0);
  }
  EXPECT_TRUE(KernelSignalled(*a));
  // The set knew only this handle, not the event object, so it could not set it again.
  EXPECT_FALSE(KernelSignalled(bare));

  CHandleSyncObject handleOnly(bare.GetHandle());
  // The event is unsignalled by now, so a real infinite wait would hang. The immediate 0 shows
  // that this wrapper does not wait on its handle.
  EXPECT_EQ(handleOnly.Lock(INFINITE), 0u);
  EXPECT_TRUE(handleOnly.Unlock());
  EXPECT_FALSE(handleOnly.IsLocked());
}

TEST(Mutexes, ASecondCreateOfTheNameAnswersAlreadyExists) {
  // The thread id keeps test processes that run at the same time from meeting on one system-wide
  // name.
  const std::string name = "vorn-thread-test-mutex-" + std::to_string(GetCurrentThreadId());
  CMutex first;
  EXPECT_EQ(first.Create(name, true), static_cast<DWORD>(ERROR_SUCCESS));
  CMutex second;
  EXPECT_EQ(second.Create(name, false), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(first.Lock(0), WAIT_OBJECT_0);  // owned by this thread: recursive
  // Gives back one of two ownership levels: one came from Create, the other from Lock.
  EXPECT_TRUE(first.Release());
  first.Close();
  EXPECT_EQ(first.GetHandle(), nullptr);
  // The kernel keeps a name as long as one handle to it is open, so both objects must be closed
  // before the third Create can succeed as the first of its name.
  second.Close();
  CMutex third;
  EXPECT_EQ(third.Create(name, false), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(Mutexes, OneInstancePerName) {
  const std::string name = "vorn-thread-test-instance-" + std::to_string(GetCurrentThreadId());
  CMutex running;
  EXPECT_TRUE(running.LockSingleInstance(name));
  {
    CMutex second;
    EXPECT_FALSE(second.LockSingleInstance(name));
  }
  CMutex other;
  // The first name is still taken here; a different name is independent of it.
  EXPECT_TRUE(other.LockSingleInstance(name + "-elsewhere"));
}

}  // namespace
