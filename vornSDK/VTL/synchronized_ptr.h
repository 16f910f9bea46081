// A smart_ptr guarded by its own critical section, for objects that several
// threads reach (sounds, threads and the observer's records). Every operation
// takes the lock only for its own moment: element access checks and fetches
// the address under the lock and leaves it before the caller uses the object.
#pragma once

#include <cstddef>

#include "Thread/vornCriticalSection.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::VTL {

template <class T>
class synchronized_ptr {
 public:
  synchronized_ptr() = default;
  explicit synchronized_ptr(T* pointer, std::size_t count = 1) : pointer(pointer, count) {}
  synchronized_ptr(const smart_ptr<T>& shared) : pointer(shared) {}  // NOLINT: shares like a copy

  synchronized_ptr(const synchronized_ptr& other) : pointer(other.get_smart_ptr()) {}

  ~synchronized_ptr() {
    Thread::CCriticalSectionLock guard(lock);
    pointer.release();
  }

  synchronized_ptr& operator=(const synchronized_ptr& other) {
    if (this == &other) return *this;
    // Taken under the other's lock, stored under this one's: never both at once.
    smart_ptr<T> shared = other.get_smart_ptr();
    Thread::CCriticalSectionLock guard(lock);
    pointer = shared;
    return *this;
  }

  synchronized_ptr& operator=(const smart_ptr<T>& shared) {
    Thread::CCriticalSectionLock guard(lock);
    pointer = shared;
    return *this;
  }

  void reset(T* newPointer, bool owner = true, std::size_t count = 1, bool array = false,
             ref_object* block = nullptr) {
    Thread::CCriticalSectionLock guard(lock);
    pointer.reset(newPointer, owner, count, array, block);
  }
  void reset() {
    Thread::CCriticalSectionLock guard(lock);
    pointer.reset();
  }
  void release() {
    Thread::CCriticalSectionLock guard(lock);
    pointer.release();
  }

  // Checked like smart_ptr (CNullPointerException, CIndexOutOfBoundsException).
  T& operator[](std::size_t index) const {
    Thread::CCriticalSectionLock guard(lock);
    return pointer[index];
  }
  T* operator->() const {
    Thread::CCriticalSectionLock guard(lock);
    return pointer.operator->();
  }
  T& operator*() const {
    Thread::CCriticalSectionLock guard(lock);
    return *pointer;
  }
  T* get(std::size_t index = 0) const {
    Thread::CCriticalSectionLock guard(lock);
    return pointer.get(index);
  }
  std::size_t size() const {
    Thread::CCriticalSectionLock guard(lock);
    return pointer.size();
  }
  // A plain counted copy of the pointer, taken under the lock.
  smart_ptr<T> get_smart_ptr() const {
    Thread::CCriticalSectionLock guard(lock);
    return pointer;
  }

  explicit operator bool() const { return get() != nullptr; }
  bool operator!() const { return get() == nullptr; }
  friend bool operator==(const synchronized_ptr& a, const synchronized_ptr& b) { return a.get() == b.get(); }

  // The pointer's own lock, for callers that must hold it across several steps.
  Thread::CCriticalSection& GetLock() const { return lock; }

 private:
  mutable Thread::CCriticalSection lock;
  smart_ptr<T> pointer;
};

}  // namespace vornSDK::VTL
