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

// ---- Waits ------------------------------------------------------------------
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_IO_COMPLETION 0x000000C0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
#ifndef STILL_ACTIVE
#define STILL_ACTIVE 259u
#endif

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                    DWORD milliseconds);

// ---- Events -------------------------------------------------------------------
// Named events are shared within the process only.
HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset,
                           BOOL initialState, LPCSTR name);
#define CreateEvent CreateEventA
BOOL WINAPI SetEvent(HANDLE event);
BOOL WINAPI ResetEvent(HANDLE event);

// ---- Mutexes ------------------------------------------------------------------
// A named mutex's name is seen by every process of the user: CreateMutexA
// answers ERROR_ALREADY_EXISTS while another handle anywhere holds the name.
// Ownership (waits and ReleaseMutex) is shared within the process.
#define SYNCHRONIZE 0x00100000u
#define MUTEX_ALL_ACCESS 0x001F0001u
HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
HANDLE WINAPI OpenMutexA(DWORD access, BOOL inherit, LPCSTR name);
BOOL WINAPI ReleaseMutex(HANDLE mutex);
#define CreateMutex CreateMutexA
#define OpenMutex OpenMutexA

// ---- Threads ------------------------------------------------------------------
// Threads are started with _beginthreadex (<process.h>).
#ifndef CREATE_SUSPENDED
#define CREATE_SUSPENDED 0x00000004u
#endif
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

// A thread that has not begun to run (suspended start) may be suspended further;
// suspending a running thread is not supported and answers (DWORD)-1.
DWORD WINAPI SuspendThread(HANDLE thread);
// Answers the previous suspend count, (DWORD)-1 on failure.
DWORD WINAPI ResumeThread(HANDLE thread);
// The priority is stored and applied as a per-thread nice value as far as the
// process is allowed to.
BOOL WINAPI SetThreadPriority(HANDLE thread, int priority);
int WINAPI GetThreadPriority(HANDLE thread);
// STILL_ACTIVE while the thread runs.
BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD WINAPI GetThreadId(HANDLE thread);

// ---- Thread-local slots ---------------------------------------------------------
#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu
DWORD WINAPI TlsAlloc();
BOOL WINAPI TlsFree(DWORD index);
LPVOID WINAPI TlsGetValue(DWORD index);
BOOL WINAPI TlsSetValue(DWORD index, LPVOID value);
