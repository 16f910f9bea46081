/*
 * Checks thread creation, waiting, suspension, priorities and exit codes through thread handles.
 * In most tests Begin() starts Body() on a Probe, Body() reports back through the Probe's atomics,
 * and an optional event holds it so that the running state can be looked at for certain. Body()
 * works on the caller's Probe by address, so a test has to wait for the thread to end before the
 * Probe goes out of scope. Handles and events are closed by the test that made them.
 */
#include <gtest/gtest.h>
#include <process.h>
#include <windows.h>

#include <atomic>

namespace {

// The atomics are read while the thread may be running. release and code are plain, so they must
// be set before Begin().
struct Probe {
  std::atomic<bool> ran{false};
  std::atomic<DWORD> id{0};
  HANDLE release = nullptr;  // when set, the body waits for it
  unsigned code = 0;
};

unsigned __stdcall Body(void* raw) {
  auto* probe = static_cast<Probe*>(raw);
  // Stored before ran, so a reader that sees ran as true also sees the id.
  probe->id = GetCurrentThreadId();
  probe->ran = true;
  if (probe->release != nullptr) WaitForSingleObject(probe->release, INFINITE);
  return probe->code;
}

// _beginthreadex answers 0 on failure, which the cast turns into the nullptr the tests check for.
// The caller owns the handle.
HANDLE Begin(Probe& probe, unsigned flags, unsigned* id = nullptr) {
  return reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Body, &probe, flags, id));
}

TEST(Threads, RunAndStaySignalledWithTheirExitCode) {
  Probe probe;
  // Without this hold the thread could finish before the STILL_ACTIVE and timeout checks below.
  probe.release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  probe.code = 42;
  unsigned id = 0;
  HANDLE thread = Begin(probe, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(GetThreadId(thread), id);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);

  SetEvent(probe.release);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_EQ(probe.id.load(), id);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_TRUE(CloseHandle(thread));
  // The exit code can be read after the thread has ended, but only as long as the handle is open.
  EXPECT_FALSE(GetExitCodeThread(thread, &code));
  CloseHandle(probe.release);
}

TEST(Threads, SuspendedStartRunsOnlyAfterTheLastResume) {
  Probe probe;
  HANDLE thread = Begin(probe, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(SuspendThread(thread), 1u);  // not begun yet: may be suspended further
  EXPECT_EQ(WaitForSingleObject(thread, 30), WAIT_TIMEOUT);
  // Suspend and resume answer the count before the call. It went from 1 to 2 above; this takes it
  // back to 1, so the thread still may not start. The next resume answers 1, reaches 0 and lets it
  // run, and a further one answers 0.
  EXPECT_EQ(ResumeThread(thread), 2u);
  EXPECT_EQ(WaitForSingleObject(thread, 30), WAIT_TIMEOUT);
  EXPECT_FALSE(probe.ran.load());
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(probe.ran.load());
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
}

TEST(Threads, SuspendingARunningThreadIsRefused) {
  Probe probe;
  probe.release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = Begin(probe, 0);
  while (!probe.ran) Sleep(1);
  // The loop above made sure the body has begun. From then on suspension is refused, unlike for
  // the thread in the test before, which had not started.
  EXPECT_EQ(SuspendThread(thread), static_cast<DWORD>(-1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  SetEvent(probe.release);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(probe.release);
}

TEST(Threads, PrioritiesAreKept) {
  Probe probe;
  // Created suspended so that the priority is read and changed before the body runs.
  HANDLE thread = Begin(probe, CREATE_SUSPENDED);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
  // The value 7 is not an accepted priority; the one set before stays, as the check after the
  // thread's end shows.
  EXPECT_FALSE(SetThreadPriority(thread, 7));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ResumeThread(thread);
  WaitForSingleObject(thread, INFINITE);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
  CloseHandle(thread);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ERROR_RETURN);

  // The calling thread through its pseudo handle.
  EXPECT_EQ(GetThreadId(GetCurrentThread()), GetCurrentThreadId());
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
}

// _endthreadex does not come back, so no return statement is needed; its argument becomes the exit
// code.
unsigned __stdcall EndEarly(void*) {
  _endthreadex(9);
}

TEST(Threads, EndThreadExSetsTheExitCode) {
  HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 64 * 1024, EndEarly, nullptr, 0, nullptr));
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 9u);
  CloseHandle(thread);
  // A missing start routine is refused with 0, the failure value of _beginthreadex.
  EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
}

TEST(Threads, WaitAllOverThreadHandles) {
  Probe probes[5];
  // All five bodies wait on this one manual-reset event, so one SetEvent frees them all.
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE threads[5];
  for (int i = 0; i < 5; ++i) {
    probes[i].release = release;
    threads[i] = Begin(probes[i], 0);
  }
  // TRUE asks for every handle to be signalled. None can be yet, so the wait runs out; after the
  // release the same wait succeeds.
  EXPECT_EQ(WaitForMultipleObjects(5, threads, TRUE, 20), WAIT_TIMEOUT);
  SetEvent(release);
  EXPECT_EQ(WaitForMultipleObjects(5, threads, TRUE, INFINITE), WAIT_OBJECT_0);
  for (HANDLE t : threads) CloseHandle(t);
  CloseHandle(release);
}

}  // namespace
