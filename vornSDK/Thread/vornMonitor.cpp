/*
 * Implements wait and notify with one auto-reset event for each wait. Wait lists its node, gives
 * up the lock, blocks and takes the lock again. The notifying calls signal listed nodes but leave
 * them listed; the waiter removes its own after waking.
 */
#include "Thread/vornMonitor.h"

#include <algorithm>

#include "Common/vornException.h"
#include "Thread/vornThread.h"
#include "Thread/vornThreadLocal.h"

namespace vornSDK::Thread {

using namespace vornSDK::Common;

CMonitor::~CMonitor() { waiters.clear(); }

void CMonitor::CheckOwner() const {
  if (GetOwnerThreadId() != GetCurrentThreadId() || GetEnterCount() <= 0) {
    throw CIllegalMonitorStateException("undefined", "undefined", 0);
  }
}

DWORD CMonitor::Wait(DWORD milliseconds) {
  CheckOwner();
  const DWORD self = GetCurrentThreadId();
  VTL::smart_ptr<CWaitNode> node(new CWaitNode);
  // Listed before the lock is given up, so a Notify that comes before the thread blocks is not
  // lost: the event stays signalled until the wait takes it.
  waiters.push_back(node);
  node->threadId = self;

  // Gives up one level only. A caller that entered twice keeps the lock while it waits, and no
  // other thread can get in to notify it.
  Leave();
  CThread* thread = CurrentThread().Get();
  DWORD result;
  if (thread != nullptr) {
    // When both handles are signalled the lowest index is reported, so the interrupt goes first.
    HANDLE handles[2] = {thread->GetInterruptEvent().GetHandle(), node->event.GetHandle()};
    result = WaitForMultipleObjects(2, handles, FALSE, milliseconds);
  } else {
    result = node->event.Lock(milliseconds);
  }
  Enter();

  RemoveWaiter(self);
  if (thread != nullptr && thread->TestAndClearInterrupt()) {
    throw CInterruptedException("undefined", "undefined", 0);
  }
  return result;
}

void CMonitor::Notify() {
  CheckOwner();
  if (!waiters.empty()) waiters.back()->event.Set();
}

void CMonitor::NotifyAll() {
  CheckOwner();
  for (auto& waiter : waiters) waiter->event.Set();
}

void CMonitor::NotifyThread(DWORD threadId) {
  CheckOwner();
  for (auto& waiter : waiters) {
    if (waiter->threadId == threadId) waiter->event.Set();
  }
}

void CMonitor::RemoveWaiter(DWORD threadId) {
  CheckOwner();
  waiters.erase(std::remove_if(waiters.begin(), waiters.end(),
                               [threadId](const VTL::smart_ptr<CWaitNode>& waiter) {
                                 return waiter->threadId == threadId;
                               }),
                waiters.end());
}

}  // namespace vornSDK::Thread
