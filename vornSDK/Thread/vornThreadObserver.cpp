/*
 * Shares ownership of running threads and lets go of each once its handle signals. Add enters a
 * thread in the map and sets the wake event; Step copies the handles out, sleeps on them together
 * with the stop and wake events, and turns the wait result into a handler call. Callers and the
 * loop thread share the map, so it is used under GetLock.
 */
#include "Thread/vornThreadObserver.h"

#include <new>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Thread/vornSyncLock.h"

namespace vornSDK::Thread {

using namespace vornSDK::Common;

namespace {
// The place these reports name.
const char* const ObserverSource = "Thread/vornThreadObserver.cpp";
}  // namespace

DWORD CThreadHandleSet::WaitFor(bool waitAll, const std::vector<HANDLE>& extraHandles,
                                DWORD milliseconds) {
  if (handles.empty() && extraHandles.empty()) return 0;
  try {
    CSyncWaitSet set;
    for (HANDLE handle : extraHandles) set.AddHandle(handle);
    for (HANDLE handle : handles) set.AddHandle(handle);
    return set.LockEx(waitAll, milliseconds);
  } catch (...) {
    ReportCurrentException(WriteLogLine, ObserverSource, 106);
  }
  return 0;
}

CThreadObserver::CThreadObserver(DWORD terminateTimeout)
    : CThreadLoop(0, terminateTimeout), wakeEvent(FALSE, FALSE) {}

CThreadObserver::~CThreadObserver() {
  // Done here because Step uses wakeEvent and observed, which are already gone when a base
  // destructor runs.
  ReportFailedTerminate(TerminateAndWait(GetTerminateTimeout()), ObserverSource, 146);
  Abandon();
  CCriticalSectionLock guard(GetLock());
  observed.clear();
}

bool CThreadObserver::Add(const ObservedThread& thread) {
  if (!thread) return false;
  // The test leaves the stop request in place.
  if (WaitForSingleObject(GetStopEvent().GetHandle(), 0) != WAIT_TIMEOUT) {
    // Any result but a time-out counts as stopped, a failed wait included.
    return OnStopped();
  }
  CCriticalSectionLock guard(GetLock());
  if (observed.size() >= MaxObserved()) return OnFull();
  if (observed.count(thread->GetThreadId()) != 0) return OnDuplicate(thread);
  return AddNew(thread);
}

// Expects the lock to be held. The wake event ends the current wait, so that the next Step
// includes the new handle.
bool CThreadObserver::AddNew(const ObservedThread& thread) {
  observed.emplace(thread->GetThreadId(), thread);
  wakeEvent.Set();
  return true;
}

size_t CThreadObserver::GetObservedCount() {
  CCriticalSectionLock guard(GetLock());
  return observed.size();
}

DWORD CThreadObserver::WaitForStop(DWORD) { return WAIT_TIMEOUT; }

bool CThreadObserver::Step() {
  CThreadHandleSet set;
  try {
    CCriticalSectionLock guard(GetLock());
    for (auto& entry : observed) {
      HANDLE handle = entry.second->GetHandle();
      if (handle != nullptr) set.Append(handle, entry.first);
    }
  } catch (const std::bad_alloc&) {
    return OnWaitFailed();
  }
  // The lock is released by now, so Add can get in during the endless wait. With 61 threads this
  // makes 63 handles, within the 64 that Win32 allows.
  const DWORD result =
      set.WaitFor(false, {GetStopEvent().GetHandle(), wakeEvent.GetHandle()}, INFINITE);
  if (result == WAIT_FAILED) return OnWaitFailed();
  if (result == WAIT_TIMEOUT) return OnWaitTimeout();
  if (result == WAIT_OBJECT_0) return TerminateAll();
  if (result == WAIT_OBJECT_0 + 1) return OnWake();
  // The two extras come first: result 4 gives index 2, the third thread appended.
  const size_t index = result - (WAIT_OBJECT_0 + 2);
  if (index < set.ids.size()) return OnThreadEnded(set.ids[index]);
  return OnWaitFailed();
}

bool CThreadObserver::OnThreadEnded(DWORD threadId) {
  CCriticalSectionLock guard(GetLock());
  const auto it = observed.find(threadId);
  if (it != observed.end()) {
    observed.erase(it);
  } else {
    OnUnknownThread(threadId);
  }
  if (observed.empty()) OnEmpty();
  return true;
}

// All stop requests go out before the one wait, so the time-out covers the whole group.
bool CThreadObserver::TerminateAll() {
  CCriticalSectionLock guard(GetLock());
  CThreadHandleSet set;
  for (auto& entry : observed) {
    entry.second->RequestStop();
    HANDLE handle = entry.second->GetHandle();
    if (handle != nullptr) set.Append(handle, entry.first);
  }
  set.WaitFor(true, {}, GetTerminateTimeout());
  observed.clear();
  return false;
}

}  // namespace vornSDK::Thread
