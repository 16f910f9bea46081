// Critical sections over recursive pthread mutexes placed inside the caller's
// CRITICAL_SECTION, so that no allocation is needed and the section may live in
// static storage.
#include <windows.h>

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::Storage),
              "CRITICAL_SECTION storage too small for the mutex");

pthread_mutex_t* MutexOf(LPCRITICAL_SECTION section) {
  return reinterpret_cast<pthread_mutex_t*>(section->Storage);
}

// The bookkeeping fields are written by the owner only but may be read by any
// thread (a wrong Leave), hence the relaxed atomic accesses.
void MarkEntered(LPCRITICAL_SECTION section) {
  __atomic_store_n(&section->OwningThreadId, GetCurrentThreadId(), __ATOMIC_RELAXED);
  __atomic_store_n(&section->RecursionCount, section->RecursionCount + 1, __ATOMIC_RELAXED);
}

bool OwnedByCaller(LPCRITICAL_SECTION section) {
  return __atomic_load_n(&section->RecursionCount, __ATOMIC_RELAXED) > 0 &&
         __atomic_load_n(&section->OwningThreadId, __ATOMIC_RELAXED) == GetCurrentThreadId();
}

[[noreturn]] void Fatal(const char* function, int err) {
  std::fprintf(stderr, "platform: %s: pthread error %d\n", function, err);
  std::abort();
}

}  // namespace

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  const int err = pthread_mutex_init(new (section->Storage) pthread_mutex_t, &attr);
  pthread_mutexattr_destroy(&attr);
  if (err != 0) Fatal("InitializeCriticalSection", err);
  section->OwningThreadId = 0;
  section->RecursionCount = 0;
}

BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  InitializeCriticalSection(section);
  return TRUE;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) {
  const int err = pthread_mutex_lock(MutexOf(section));
  if (err != 0) Fatal("EnterCriticalSection", err);
  MarkEntered(section);
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  if (pthread_mutex_trylock(MutexOf(section)) != 0) return FALSE;
  MarkEntered(section);
  return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) {
  // Leaving a section one does not own would corrupt it for its owner.
  if (!OwnedByCaller(section)) {
    std::fprintf(stderr, "platform: LeaveCriticalSection: the calling thread does not own the section\n");
    return;
  }
  const LONG depth = section->RecursionCount - 1;
  __atomic_store_n(&section->RecursionCount, depth, __ATOMIC_RELAXED);
  if (depth == 0) __atomic_store_n(&section->OwningThreadId, DWORD{0}, __ATOMIC_RELAXED);
  const int err = pthread_mutex_unlock(MutexOf(section));
  if (err != 0) Fatal("LeaveCriticalSection", err);
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutex_destroy(MutexOf(section));
  section->OwningThreadId = 0;
  section->RecursionCount = 0;
}
