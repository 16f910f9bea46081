// Lazy creation of the SDK's process-wide objects (registries, holders,
// managers). While the initializer lives, other threads may exist, so a missing
// object is created under its own process-wide lock and tested again after
// locking; before and after (static initialisation and exit: one thread) it is
// created without locking. Destruction follows the same rule.
//
//   struct CThreadManagerLockTag;
//   std::atomic<CThreadManager*> threadManager{nullptr};
//   CThreadManager& GetThreadManager() {
//     return *EnsureProcessWide(threadManager, ProcessWideLock<CThreadManagerLockTag>(),
//                               [] { return new CThreadManager; });
//   }
#pragma once

#include <atomic>

#include "Thread/vornCriticalSection.h"

namespace vornSDK::Thread {

// True while the SDK initializer lives (set and cleared by it).
extern std::atomic<bool> InitializerActive;

// The process-wide lock named by `Tag`: one per tag in the process, built on its
// first use (also during static initialisation), destroyed at exit. Owners
// touch theirs during static initialisation so that it exists before the
// program entry.
template <class Tag>
CCriticalSection& ProcessWideLock() {
  static CCriticalSection lock;
  return lock;
}

// Answers the object, creating it with `make` (answering a new T*) when missing.
template <class T, class Make>
T* EnsureProcessWide(std::atomic<T*>& object, CCriticalSection& lock, Make make) {
  if (T* existing = object.load(std::memory_order_acquire)) return existing;
  if (!InitializerActive.load(std::memory_order_acquire)) {
    T* created = make();
    object.store(created, std::memory_order_release);
    return created;
  }
  CCriticalSectionLock guard(lock);
  if (T* existing = object.load(std::memory_order_acquire)) return existing;
  T* created = make();
  object.store(created, std::memory_order_release);
  return created;
}

// Deletes the object (when it exists) and leaves the pointer null.
template <class T>
void DestroyProcessWide(std::atomic<T*>& object, CCriticalSection& lock) {
  if (!InitializerActive.load(std::memory_order_acquire)) {
    delete object.exchange(nullptr, std::memory_order_acq_rel);
    return;
  }
  CCriticalSectionLock guard(lock);
  delete object.exchange(nullptr, std::memory_order_acq_rel);
}

}  // namespace vornSDK::Thread
