/*
 * Checks the locking and per-thread primitives of the Windows API: critical sections, interlocked
 * arithmetic, thread ids and thread-local slots. Behaviour seen from another thread is tried on a
 * real std::thread, and the main thread reads its plain results only after join(), which orders
 * the accesses. Where values must be read while the threads still run, they are atomics and an
 * event keeps the threads alive. Each test creates and releases its own objects, so none depends
 * on another having run.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(CriticalSections, RecursiveAndExclusive) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  // The owner may enter again, but each entry adds to RecursionCount and needs its own leave.
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  EXPECT_EQ(section.RecursionCount, 2);
  EXPECT_EQ(section.OwningThreadId, GetCurrentThreadId());
  BOOL otherGotIt = TRUE;
  // The attempt has to come from another thread, since the owner's own attempt would succeed.
  std::thread([&] { otherGotIt = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherGotIt);
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  EXPECT_EQ(section.OwningThreadId, 0u);
  std::thread([&] {
    otherGotIt = TryEnterCriticalSection(&section);
    // Only the thread that got in may leave, so the release happens here and not after the join.
    if (otherGotIt) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(otherGotIt);
  DeleteCriticalSection(&section);
}

TEST(CriticalSections, ALeaveWithoutOwnershipLeavesTheOwnerHoldingIt) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  // A leave from a thread that does not own the section must change nothing. The count stays at 1,
  // and the owner's own leave below still balances its enter.
  std::thread([&] { LeaveCriticalSection(&section); }).join();
  EXPECT_EQ(section.RecursionCount, 1);
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
}

TEST(CriticalSections, GuardsACounter) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  // A plain long on purpose: if two threads were ever inside together, increments could be lost
  // and the sum would miss 4 * 20000 = 80000.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&section);
        ++counter;
        LeaveCriticalSection(&section);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
  DeleteCriticalSection(&section);
}

TEST(Interlocked, AnswersAsDocumented) {
  LONG volatile value = 5;
  // Increment and decrement answer the new value; the exchange calls below answer the old one. So
  // adding -3 to 1 answers 1 and leaves -2.
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 9);  // no match: unchanged
  EXPECT_EQ(value, 9);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(InterlockedExchangeAdd(&value, -3), 1);
  EXPECT_EQ(value, -2);

  LONG volatile shared = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) InterlockedIncrement(&shared);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared, 40000);
}

TEST(ThreadIds, DistinctAmongLiveThreadsAndNeverZero) {
  std::vector<std::atomic<DWORD>> ids(8);
  std::vector<std::thread> threads;
  // Manual-reset, so a single SetEvent lets all eight threads go.
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  for (size_t i = 0; i < ids.size(); ++i) {
    // The index is copied because the loop variable moves on while the thread runs.
    threads.emplace_back([&, i] {
      ids[i] = GetCurrentThreadId();
      EXPECT_EQ(ids[i].load(), GetCurrentThreadId());
      // An id may be given out again once its thread has ended. Holding every thread here until
      // all ids are in makes them live at the same time, which is what distinctness is promised
      // for.
      WaitForSingleObject(release, INFINITE);
    });
  }
  for (auto& id : ids) {
    while (id.load() == 0) Sleep(1);
  }
  SetEvent(release);
  for (auto& t : threads) t.join();
  std::set<DWORD> unique;
  for (auto& id : ids) unique.insert(id.load());
  unique.insert(GetCurrentThreadId());
  // Eight threads and the main one make nine different ids.
  EXPECT_EQ(unique.size(), ids.size() + 1);
  EXPECT_EQ(unique.count(0u), 0u);
  CloseHandle(release);
}

TEST(ThreadLocalSlots, PerThreadValuesAndFreshSlotsReadNull) {
  const DWORD slot = TlsAlloc();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  int mine = 0, theirs = 0;
  EXPECT_EQ(TlsGetValue(slot), nullptr);
  EXPECT_TRUE(TlsSetValue(slot, &mine));
  std::thread([&] {
    // The slot index is shared but its value is not: the main thread's pointer is invisible here,
    // and the value set here leaves the main thread's alone.
    EXPECT_EQ(TlsGetValue(slot), nullptr);
    TlsSetValue(slot, &theirs);
    EXPECT_EQ(TlsGetValue(slot), &theirs);
  }).join();
  EXPECT_EQ(TlsGetValue(slot), &mine);
  EXPECT_TRUE(TlsFree(slot));
  // Once freed, the index is refused both for a second free and for storing a value.
  EXPECT_FALSE(TlsFree(slot));
  EXPECT_FALSE(TlsSetValue(slot, &mine));
  const DWORD again = TlsAlloc();
  ASSERT_EQ(again, slot);  // the lowest free slot comes back...
  EXPECT_EQ(TlsGetValue(again), nullptr);  // ...without the old value
  TlsFree(again);
}

}  // namespace
