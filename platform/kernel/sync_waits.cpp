// Waits on kernel objects. Every waitable object's state lives under one lock;
// a waiting thread registers one condition variable with each object it waits
// on and is woken whenever one of them may have become signalled.
#include <platform/waitable.h>

#include <algorithm>
#include <condition_variable>

namespace platform {

struct Waitable::Waiter {
  std::condition_variable wake;
};

std::mutex& WaitLock() {
  static std::mutex* lock = new std::mutex;  // outlives static destructors
  return *lock;
}

Waitable::~Waitable() = default;

bool Waitable::AcquireLocked(DWORD) { return false; }

void Waitable::WakeWaitersLocked() {
  for (Waiter* waiter : waiters_) waiter->wake.notify_one();
}

void CompletionWaitable::Complete() {
  std::lock_guard guard(WaitLock());
  complete_ = true;
  WakeWaitersLocked();
}

bool CompletionWaitable::IsComplete() const {
  std::lock_guard guard(WaitLock());
  return complete_;
}

bool CompletionWaitable::IsSignaledLocked(DWORD) const { return complete_; }

// Enters one waiter into the lists of a set of objects for the time of a wait.
class WaitRegistration {
 public:
  WaitRegistration(std::span<const std::shared_ptr<Waitable>> objects, Waitable::Waiter* waiter)
      : objects_(objects), waiter_(waiter) {
    for (const auto& object : objects_) object->waiters_.push_back(waiter_);
  }
  ~WaitRegistration() {
    for (const auto& object : objects_) {
      auto& list = object->waiters_;
      const auto it = std::find(list.begin(), list.end(), waiter_);
      if (it != list.end()) list.erase(it);
    }
  }
  WaitRegistration(const WaitRegistration&) = delete;
  WaitRegistration& operator=(const WaitRegistration&) = delete;

 private:
  std::span<const std::shared_ptr<Waitable>> objects_;
  Waitable::Waiter* waiter_;
};

namespace {

// Tests the set once and takes what satisfies the wait. Answers WAIT_TIMEOUT
// when the wait is not satisfied yet. Wait lock held.
DWORD TryAcquire(std::span<const std::shared_ptr<Waitable>> objects, bool waitAll,
                 DWORD threadId) {
  if (!waitAll) {
    for (size_t i = 0; i < objects.size(); ++i) {
      if (objects[i]->IsSignaledLocked(threadId)) {
        const bool abandoned = objects[i]->AcquireLocked(threadId);
        return static_cast<DWORD>((abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i);
      }
    }
    return WAIT_TIMEOUT;
  }
  for (const auto& object : objects) {
    if (!object->IsSignaledLocked(threadId)) return WAIT_TIMEOUT;
  }
  DWORD result = WAIT_OBJECT_0;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->AcquireLocked(threadId) && result == WAIT_OBJECT_0) {
      result = static_cast<DWORD>(WAIT_ABANDONED_0 + i);
    }
  }
  return result;
}

}  // namespace

DWORD WaitForObjects(std::span<const std::shared_ptr<Waitable>> objects, bool waitAll,
                     DWORD milliseconds) {
  if (objects.empty() || objects.size() > MAXIMUM_WAIT_OBJECTS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  for (const auto& object : objects) {
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
  }
  if (waitAll) {
    // One object twice in a wait-all cannot be taken twice at once.
    for (size_t i = 0; i < objects.size(); ++i) {
      for (size_t j = i + 1; j < objects.size(); ++j) {
        if (objects[i] == objects[j]) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return WAIT_FAILED;
        }
      }
    }
  }

  const DWORD threadId = GetCurrentThreadId();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock guard(WaitLock());
  DWORD result = TryAcquire(objects, waitAll, threadId);
  if (result != WAIT_TIMEOUT || milliseconds == 0) return result;

  Waitable::Waiter waiter;
  WaitRegistration registration(objects, &waiter);
  for (;;) {
    if (milliseconds == INFINITE) {
      waiter.wake.wait(guard);
    } else if (waiter.wake.wait_until(guard, deadline) == std::cv_status::timeout) {
      return TryAcquire(objects, waitAll, threadId);
    }
    result = TryAcquire(objects, waitAll, threadId);
    if (result != WAIT_TIMEOUT) return result;
  }
}

}  // namespace platform

namespace {

DWORD WaitOnHandles(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::shared_ptr<platform::Waitable> objects[MAXIMUM_WAIT_OBJECTS];
  for (DWORD i = 0; i < count; ++i) {
    objects[i] = platform::LookupWaitable(handles[i]);
    if (!objects[i]) return WAIT_FAILED;  // last error set by the lookup
  }
  return platform::WaitForObjects(std::span(objects, count), waitAll, milliseconds);
}

}  // namespace

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitOnHandles(1, &handle, false, milliseconds);
}

DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                    DWORD milliseconds) {
  return WaitOnHandles(count, handles, waitAll != FALSE, milliseconds);
}
