/*
 * Tracks running threads so that they can be stopped or waited for together. Thread procedures add
 * and remove themselves in one list, while Hold keeps references to threads in another until they
 * end. Both lists are guarded by the monitor, and each change to the running list wakes the
 * waiters.
 */
#include "Thread/vornThreadManager.h"

#include <algorithm>
#include <atomic>

#include "Thread/vornProcessWide.h"
#include "Thread/vornThread.h"

namespace vornSDK::Thread {

namespace {

struct ThreadManagerLockTag;
std::atomic<CThreadManager*> manager{nullptr};

CCriticalSection& ManagerLock() { return ProcessWideLock<ThreadManagerLockTag>(); }

struct ManagerLifetime {
  ManagerLifetime() { ManagerLock(); }
  ~ManagerLifetime() { ReleaseThreadManager(); }
} managerLifetime;

}  // namespace

CThreadManager& GetThreadManager() {
  return *EnsureProcessWide(manager, ManagerLock(), [] { return new CThreadManager; });
}

void ReleaseThreadManager() { DestroyProcessWide(manager, ManagerLock()); }

void CThreadManager::RegisterThread(CThread* thread) {
  CCriticalSectionLock guard(monitor);
  threads.push_back(thread);
  monitor.NotifyAll();
}

void CThreadManager::UnregisterThread(CThread* thread) {
  CCriticalSectionLock guard(monitor);
  const auto it = std::find(threads.begin(), threads.end(), thread);
  if (it != threads.end()) threads.erase(it);
  for (auto& record : held) {
    // Only marked, not erased: dropping the last reference here could destroy the CThread while
    // its procedure holds the run's mutex, which Abandon also takes.
    if (record->thread.get() == thread) record->alive = false;
  }
  monitor.NotifyAll();
}

void CThreadManager::Hold(const VTL::smart_ptr<CThread>& thread, const VTL::smart_ptr<IHeldCompanion>& companion) {
  if (!thread) return;
  VTL::smart_ptr<CHeldThread> record(new CHeldThread);
  record->thread = thread;
  record->companion = companion;
  CCriticalSectionLock guard(monitor);
  held.push_back(record);
}

// The caller holds the monitor.
void CThreadManager::DropEnded() {
  held.remove_if([](const VTL::smart_ptr<CHeldThread>& record) { return !record->alive; });
}

// Lets a held thread call StopAll without waiting for its own end.
bool CThreadManager::OnlyCallerLeft(DWORD self) {
  if (held.empty()) return true;
  if (held.size() != 1) return false;
  CThread* thread = held.front()->thread.get();
  return thread != nullptr && thread->GetThreadId() == self;
}

bool CThreadManager::StopAll() {
  {
    CCriticalSectionLock guard(stopLock);
    // Only the first caller stops and waits; a later one gets false at once.
    if (stopping) return false;
    stopping = true;
  }
  const DWORD self = GetCurrentThreadId();
  CCriticalSectionLock guard(monitor);
  DropEnded();
  for (;;) {
    const bool othersRunning =
        !(threads.empty() || (threads.size() == 1 && threads.front()->GetThreadId() == self));
    if (!othersRunning && OnlyCallerLeft(self)) break;
    // Repeated after each wake-up, so threads registered meanwhile are asked too. RequestStop
    // takes the thread's lock under the monitor, so code holding that lock must not call the
    // manager.
    for (CThread* thread : threads) thread->RequestStop();
    monitor.Wait(INFINITE);
    DropEnded();
  }
  return true;
}

// Asks no thread to stop and makes no exception for the caller, so a registered thread calling
// this would wait for itself.
void CThreadManager::WaitAll() {
  CCriticalSectionLock guard(monitor);
  for (;;) {
    DropEnded();
    if (threads.empty() && held.empty()) return;
    monitor.Wait(INFINITE);
  }
}

size_t CThreadManager::GetThreadCount() {
  CCriticalSectionLock guard(monitor);
  return threads.size();
}

}  // namespace vornSDK::Thread
