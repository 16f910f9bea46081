// Kernel objects that can be waited on (events, mutexes, threads, processes).
//
// All waitable state of the process is guarded by one lock, the wait lock, so
// that a wait on several objects can test and take all of them at once. An
// object answers whether it is signalled for a given thread and what taking it
// means (an auto-reset event resets, a mutex gets an owner); whenever it may
// have become signalled it wakes the threads that wait on it.
//
// Deriving: override IsSignaledLocked (and AcquireLocked when a successful wait
// changes the object), and call WakeWaitersLocked with the wait lock held after
// every change that can make the object signalled. An object that is signalled
// once and stays so (a thread or process that ended) derives from
// CompletionWaitable and calls Complete() from any thread.
#pragma once

#include <platform/handles.h>

#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace platform {

// The lock over every waitable object's state.
std::mutex& WaitLock();

class Waitable : public KernelObject {
 public:
  Waitable() = default;
  Waitable(const Waitable&) = delete;
  Waitable& operator=(const Waitable&) = delete;
  ~Waitable() override;

  // Whether a wait by threadId would be satisfied now. Wait lock held.
  virtual bool IsSignaledLocked(DWORD threadId) const = 0;
  // A wait by threadId has been satisfied by this object: consume the signal.
  // Answers true when the object was abandoned (a mutex whose owner ended).
  // Wait lock held.
  virtual bool AcquireLocked(DWORD threadId);

  // One waiting thread (kept by the wait code).
  struct Waiter;

 protected:
  // Wakes every thread waiting on this object so that it tests it again.
  void WakeWaitersLocked();

 private:
  friend class WaitRegistration;
  std::vector<Waiter*> waiters_;
};

// Signalled once and for good (an ended thread or process).
class CompletionWaitable : public Waitable {
 public:
  void Complete();
  bool IsComplete() const;
  bool IsSignaledLocked(DWORD threadId) const override;

 private:
  bool complete_ = false;
};

// The waitable object behind a handle, or null (ERROR_INVALID_HANDLE). Knows the
// pseudo handle of the calling thread.
std::shared_ptr<Waitable> LookupWaitable(HANDLE handle);

// Waits on objects as WaitForMultipleObjects does: wait-any answers
// WAIT_OBJECT_0 + the lowest signalled index and takes only that object;
// wait-all takes every object at once. Answers WAIT_TIMEOUT when the time ran
// out, WAIT_ABANDONED_0 + i for an abandoned mutex, WAIT_FAILED (with the last
// error set) for an empty or oversized set. The objects stay alive during the
// wait even when their handles are closed meanwhile.
DWORD WaitForObjects(std::span<const std::shared_ptr<Waitable>> objects, bool waitAll,
                     DWORD milliseconds);

}  // namespace platform
