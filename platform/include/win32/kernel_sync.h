// Win32 declarations: kernel objects and waits, critical sections, threads,
// thread-local slots and interlocked operations.
#pragma once

#include "base.h"

BOOL WINAPI CloseHandle(HANDLE handle);

// ---- Interlocked operations (sequentially consistent) ----------------------
inline LONG InterlockedIncrement(LONG volatile* target) {
  return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* target) {
  return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}
// Answers the previous value.
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
// Stores exchange when *target equals comparand; answers the previous value.
inline LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  return comparand;
}
// Answers the previous value.
inline LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) {
  return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedExchangePointer(PVOID volatile* target, PVOID value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* target, PVOID exchange,
                                               PVOID comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  return comparand;
}

// ---- Critical sections (recursive, process-local) ---------------------------
typedef struct _CRITICAL_SECTION {
  // The owner's thread id (0 when free) and how often it entered; kept for
  // diagnostics, the lock itself lives in Storage.
  DWORD OwningThreadId;
  LONG RecursionCount;
  alignas(16) unsigned char Storage[64];
} CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);

// ---- Current thread, sleeping -----------------------------------------------
// The calling thread's id: 32-bit, never 0, unique among live threads.
DWORD WINAPI GetCurrentThreadId();
// A pseudo handle meaning "the calling thread"; needs no CloseHandle.
HANDLE WINAPI GetCurrentThread();
void WINAPI Sleep(DWORD milliseconds);
// There are no asynchronous procedure calls: answers 0 after the full time.
DWORD WINAPI SleepEx(DWORD milliseconds, BOOL alertable);
// Gives up the rest of the time slice; TRUE.
BOOL WINAPI SwitchToThread();
