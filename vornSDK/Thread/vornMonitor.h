// A lock with wait and notify: a thread holding the monitor may wait until
// another holder notifies it, giving the lock up meanwhile. The wait of a
// thread started by CThread also ends when the thread is interrupted.
#pragma once

#include <windows.h>

#include <vector>

#include "Thread/vornCriticalSection.h"
#include "Thread/vornEvent.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Thread {

// One waiting thread.
class CWaitNode {
 public:
  CWaitNode() : event(FALSE, FALSE) {}
  CEvent event;
  DWORD threadId = 0xFFFFFFFFu;
};

class CMonitor : public CCriticalSection {
 public:
  CMonitor() = default;
  ~CMonitor() override;

  // Every operation below requires that the caller holds the monitor; otherwise
  // it raises CIllegalMonitorStateException and changes nothing.

  // Gives the lock up once, waits for a notification, the thread's interrupt or
  // the time-out, and holds the lock again. Answers WAIT_OBJECT_0 for an
  // interrupt and WAIT_OBJECT_0 + 1 for a notification (threads of CThread), or
  // WAIT_OBJECT_0 for a notification (other threads), or WAIT_TIMEOUT. Raises
  // CInterruptedException, with the lock held again, when the thread's
  // interrupt state is still set after the wait.
  DWORD Wait(DWORD milliseconds = INFINITE);
  // Wakes the waiter that began waiting most recently.
  void Notify();
  void NotifyAll();
  // Wakes every wait of that thread.
  void NotifyThread(DWORD threadId);
  // Forgets every wait of that thread.
  void RemoveWaiter(DWORD threadId);

  size_t GetWaiterCount() const { return waiters.size(); }

 private:
  void CheckOwner() const;

  std::vector<VTL::smart_ptr<CWaitNode>> waiters;
};

}  // namespace vornSDK::Thread
