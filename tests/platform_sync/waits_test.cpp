/*
 * Checks Win32 waits on events and mutexes: what a wait answers and which objects it consumes. A
 * table of cases drives one parameterised test for plain event waits, with one helper building the
 * events and another probing them afterwards. The remaining tests cover refused arguments, named
 * objects, handles closed while a thread waits, and mutex ownership. Several start threads that
 * capture the locals of the test body by reference, so those threads are joined before the body
 * reads a plain result variable or returns.
 */
#include <gtest/gtest.h>
#include <platform/handles.h>
#include <process.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

enum Kind { kAutoOff, kAutoOn, kManualOff, kManualOn };

// Splits the kind into the two flags of CreateEventA: kManualOff gives manual TRUE and on FALSE.
// The events are unnamed, so each call makes a separate object, which the caller has to close.
HANDLE MakeEvent(Kind kind) {
  const BOOL manual = (kind == kManualOff || kind == kManualOn) ? TRUE : FALSE;
  const BOOL on = (kind == kAutoOn || kind == kManualOn) ? TRUE : FALSE;
  return CreateEventA(nullptr, manual, on, nullptr);
}

// Whether the event is signalled (consumes an auto-reset signal; used last).
bool Signalled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

struct WaitCase {
  const char* name;
  std::vector<Kind> events;
  bool waitAll;
  DWORD timeout;
  DWORD expected;
  // Needs one entry per entry of events, because the test indexes both lists with the same
  // counter.
  std::vector<bool> signalledAfter;
};

class EventWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(EventWaits, AnswerAndConsumedObjects) {
  const WaitCase& c = GetParam();
  std::vector<HANDLE> handles;
  for (Kind kind : c.events) handles.push_back(MakeEvent(kind));
  // This wait has to run before any probe, since a probe would itself take the signal of an
  // auto-reset event and change the answer.
  EXPECT_EQ(WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(),
                                   c.waitAll ? TRUE : FALSE, c.timeout),
            c.expected);
  for (size_t i = 0; i < handles.size(); ++i) {
    EXPECT_EQ(Signalled(handles[i]), c.signalledAfter[i]) << "event " << i;
    CloseHandle(handles[i]);
  }
}

// With {kAutoOff, kAutoOn, kAutoOn} and wait-any, index 1 is the lowest signalled event, so the
// answer is WAIT_OBJECT_0 + 1 and only that signal is taken, leaving {false, false, true}.
// INFINITE appears only in rows whose wait can be met at once; in another row it would hang the
// run. The lambda turns the name into part of the test's name, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, EventWaits,
    ::testing::Values(
        WaitCase{"AutoResetIsConsumed", {kAutoOn}, false, 0, WAIT_OBJECT_0, {false}},
        WaitCase{"ManualResetStays", {kManualOn}, false, 0, WAIT_OBJECT_0, {true}},
        WaitCase{"UnsignalledZeroTime", {kAutoOff}, false, 0, WAIT_TIMEOUT, {false}},
        WaitCase{"UnsignalledFiniteTime", {kManualOff}, false, 30, WAIT_TIMEOUT, {false}},
        WaitCase{"AnyAnswersLowestAndTakesOnlyIt", {kAutoOff, kAutoOn, kAutoOn}, false, INFINITE,
                 WAIT_OBJECT_0 + 1, {false, false, true}},
        WaitCase{"AnyManualFirst", {kManualOn, kAutoOn}, false, 0, WAIT_OBJECT_0, {true, true}},
        WaitCase{"AllNotReadyTakesNothing", {kAutoOn, kAutoOff}, true, 0, WAIT_TIMEOUT,
                 {true, false}},
        WaitCase{"AllNotReadyFiniteTime", {kAutoOn, kManualOff}, true, 30, WAIT_TIMEOUT,
                 {true, false}},
        WaitCase{"AllReadyTakesAll", {kAutoOn, kManualOn, kAutoOn}, true, INFINITE,
                 WAIT_OBJECT_0, {false, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaitFailures, BadArgumentsAnswerWaitFailed) {
  // Manual-reset and signalled, so no wait below uses it up, and a WAIT_FAILED cannot be confused
  // with a time-out.
  HANDLE event = MakeEvent(kManualOn);
  HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7ffffff0));

  EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);

  EXPECT_EQ(WaitForMultipleObjects(0, &event, FALSE, 0), WAIT_FAILED);
  // One handle more than the limit, 65 in all. The copies are valid and signalled, so only the
  // count can make the call fail.
  std::vector<HANDLE> many(MAXIMUM_WAIT_OBJECTS + 1, event);
  EXPECT_EQ(WaitForMultipleObjects(static_cast<DWORD>(many.size()), many.data(), FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // One object twice: fine for wait-any, refused for wait-all.
  HANDLE twice[2] = {event, event};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);

  // The signalled event at index 0 would satisfy a wait-any alone, yet the bad handle at index 1
  // makes the whole call fail.
  HANDLE mixed[2] = {event, bogus};
  EXPECT_EQ(WaitForMultipleObjects(2, mixed, FALSE, 0), WAIT_FAILED);

  // 64 objects is the limit, not past it.
  std::vector<HANDLE> events;
  for (int i = 0; i < MAXIMUM_WAIT_OBJECTS; ++i) events.push_back(MakeEvent(kAutoOff));
  // Only the last of the 64 is set, so the answer must be WAIT_OBJECT_0 + 63, which proves that
  // the final slot is looked at.
  SetEvent(events.back());
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, events.data(), FALSE, 0),
            WAIT_OBJECT_0 + MAXIMUM_WAIT_OBJECTS - 1);
  for (HANDLE h : events) CloseHandle(h);
  CloseHandle(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
}

TEST(EventSignals, SetResetAndBadHandles) {
  HANDLE manual = MakeEvent(kManualOff);
  EXPECT_TRUE(SetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  // The second wait succeeds only because the first left the manual-reset signal in place.
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  CloseHandle(manual);
  EXPECT_FALSE(SetEvent(manual));
  EXPECT_FALSE(ResetEvent(nullptr));

  // A non-event handle is refused by the event calls.
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  EXPECT_FALSE(SetEvent(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(mutex);
}

TEST(EventSignals, NamedEventsShareOneObjectInTheProcess) {
  HANDLE first = CreateEventA(nullptr, TRUE, FALSE, "vorn-test-named-event");
  // CreateEventA returns a usable handle both for a new and for an existing name; only the last
  // error tells them apart, so it is read before any other call.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE second = CreateEventA(nullptr, TRUE, FALSE, "vorn-test-named-event");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Set through one handle and seen through the other, which shows that both refer to a single
  // object.
  SetEvent(first);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  // A mutex cannot take an event's name.
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "vorn-test-named-event"), nullptr);
  CloseHandle(first);
  CloseHandle(second);
}

TEST(EventSignals, EachSetOfAnAutoResetEventReleasesOneWaiter) {
  HANDLE event = MakeEvent(kAutoOff);
  std::atomic<int> passed{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      if (WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0) ++passed;
    });
  }
  for (int i = 0; i < 3; ++i) {
    // An auto-reset event holds at most one signal. Three sets in a row could merge into one and
    // leave waiters blocked for good, so the next set comes only after the previous signal was
    // taken.
    SetEvent(event);
    // The signal stays until exactly one waiter has taken it.
    while (passed.load() < i + 1) std::this_thread::yield();
    EXPECT_EQ(passed.load(), i + 1);
  }
  for (auto& t : waiters) t.join();
  EXPECT_EQ(passed.load(), 3);
  CloseHandle(event);
}

TEST(ClosedHandles, ClosingDuringAWaitDoesNotHurtTheWaiter) {
  HANDLE closed = MakeEvent(kAutoOff);
  HANDLE other = MakeEvent(kAutoOff);
  std::atomic<bool> waiting{false};
  DWORD result = 0;
  std::thread waiter([&] {
    HANDLE both[2] = {closed, other};
    waiting = true;
    result = WaitForMultipleObjects(2, both, FALSE, INFINITE);
  });
  while (!waiting) std::this_thread::yield();
  // The flag is raised just before the wait starts, not inside it, so this pause gives the thread
  // time to really be waiting when the handle is closed.
  Sleep(20);
  EXPECT_TRUE(CloseHandle(closed));
  SetEvent(other);
  waiter.join();
  // Index 0 was closed without ever being set, so only the event at index 1 can have ended the
  // wait.
  EXPECT_EQ(result, WAIT_OBJECT_0 + 1);

  // A finite wait on a handle closed meanwhile simply runs out.
  HANDLE lonely = MakeEvent(kManualOff);
  // Reusing result is fine here because the first waiter is already joined. The close below may
  // come before or during this wait, hence the two accepted answers.
  std::thread timed([&] { result = WaitForSingleObject(lonely, 100); });
  CloseHandle(lonely);
  timed.join();
  EXPECT_TRUE(result == WAIT_TIMEOUT || result == WAIT_FAILED) << result;
  CloseHandle(other);
}

unsigned __stdcall SleepShortly(void*) {
  // Keeps the thread alive for a while, so that the waiter usually gets into its wait before the
  // thread ends.
  Sleep(50);
  return 7;
}

TEST(ClosedHandles, AThreadHandleClosedDuringAWaitStillSignalsItsEnd) {
  HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, SleepShortly, nullptr, 0, nullptr));
  ASSERT_NE(thread, nullptr);
  HANDLE stop = MakeEvent(kManualOff);
  DWORD result = 0;
  std::thread waiter([&] {
    // The stop event is never set, so a successful wait can only answer index 1, the thread.
    HANDLE both[2] = {stop, thread};
    result = WaitForMultipleObjects(2, both, FALSE, INFINITE);
  });
  CloseHandle(thread);
  waiter.join();
  // Either the wait began before the close (the thread's end ends it) or after
  // (the handle was already unknown).
  EXPECT_TRUE(result == WAIT_OBJECT_0 + 1 || result == WAIT_FAILED) << result;
  CloseHandle(stop);
}

TEST(Mutexes, OwnershipIsPerThreadAndRecursive) {
  // Created as owned, so this thread already holds one level. The wait below adds a second, and
  // two releases are needed before the third is refused with ERROR_NOT_OWNER.
  HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // second level
  DWORD other = 0;
  BOOL released = TRUE;
  // Joined within the same statement, so both variables are written before they are checked. While
  // the main thread holds the mutex, the other thread can neither take nor release it.
  std::thread([&] {
    other = WaitForSingleObject(mutex, 20);
    released = ReleaseMutex(mutex);
  }).join();
  EXPECT_EQ(other, WAIT_TIMEOUT);
  EXPECT_FALSE(released);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

  std::thread([&] {
    other = WaitForSingleObject(mutex, INFINITE);
    ReleaseMutex(mutex);
  }).join();
  EXPECT_EQ(other, WAIT_OBJECT_0);
  CloseHandle(mutex);
}

TEST(Mutexes, AMutexLeftByAnEndedThreadIsAbandoned) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  HANDLE event = MakeEvent(kManualOff);
  // The thread takes the mutex and ends without releasing it, which is what makes it abandoned.
  std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); }).join();
  HANDLE both[2] = {event, mutex};
  // The abandoned answer carries the index too, here 1, and still grants ownership, so the release
  // that follows succeeds. The next wait gets a plain WAIT_OBJECT_0, as the state is reported
  // once.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_ABANDONED_0 + 1);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
  CloseHandle(event);
}

TEST(Mutexes, WaitAllTakesEveryMutexAtOnce) {
  HANDLE a = CreateMutexA(nullptr, FALSE, nullptr);
  HANDLE b = CreateMutexA(nullptr, FALSE, nullptr);
  HANDLE both[2] = {a, b};
  std::atomic<int> inside{0};
  std::atomic<bool> overlap{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      for (int n = 0; n < 200; ++n) {
        ASSERT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
        // The increment and the comparison use one atomic result: a second thread inside at the
        // same time would get 2 and set the flag.
        if (++inside != 1) overlap = true;
        --inside;
        ReleaseMutex(b);
        ReleaseMutex(a);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_FALSE(overlap.load());
  CloseHandle(a);
  CloseHandle(b);
}

}  // namespace
