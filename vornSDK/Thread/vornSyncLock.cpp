/*
 * Turns the result of a kernel wait into the matching release. Both classes keep the latest wait
 * result and a flag, from which Unlock, also called by the destructors, decides what to give back.
 * Since only the latest result is kept, each successful wait needs its Unlock before the next
 * wait.
 */
#include "Thread/vornSyncLock.h"

#include <iterator>

namespace vornSDK::Thread {

namespace {
// Whether a wait result means that something was taken.
bool TookSomething(DWORD result) { return result != WAIT_FAILED && result != WAIT_TIMEOUT; }
}  // namespace

CSyncLock::~CSyncLock() { Unlock(); }

DWORD CSyncLock::Lock(DWORD milliseconds) {
  if (object == nullptr) {
    result = WAIT_FAILED;
    return result;
  }
  result = object->Lock(milliseconds);
  locked = TookSomething(result);
  return result;
}

BOOL CSyncLock::Unlock() {
  if (!locked) return TRUE;
  // Cleared before the release, so that a second Unlock, or the destructor, does not release
  // again.
  locked = false;
  if (!TookSomething(result)) return TRUE;
  return object->Unlock() ? TRUE : FALSE;
}

CSyncWaitSet::~CSyncWaitSet() { Unlock(); }

bool CSyncWaitSet::Add(const VTL::smart_ptr<CLockable>& object) {
  if (!object || objects.size() >= MaxObjects) return false;
  HANDLE handle = object->GetHandle();
  if (handle == nullptr) return false;
  // WaitForMultipleObjects fails when a handle appears twice in its array, so duplicates are kept
  // out here.
  for (const auto& present : objects) {
    if (present->GetHandle() == handle) return false;
  }
  objects.push_back(object);
  return true;
}

bool CSyncWaitSet::AddHandle(HANDLE handle) {
  if (objects.size() >= MaxObjects || handle == nullptr) return false;
  return Add(VTL::smart_ptr<CLockable>(new CHandleSyncObject(handle)));
}

DWORD CSyncWaitSet::Lock(DWORD milliseconds) { return LockEx(true, milliseconds); }

DWORD CSyncWaitSet::LockEx(bool all, DWORD milliseconds) {
  if (objects.empty()) {
    result = WAIT_FAILED;
    return result;
  }
  HANDLE handles[MaxObjects];
  DWORD count = 0;
  for (const auto& object : objects) handles[count++] = object->GetHandle();
  waitAll = all;
  result = WaitForMultipleObjects(count, handles, all ? TRUE : FALSE, milliseconds);
  // Set even after a failed or timed-out wait; Unlock checks the result before it releases
  // anything.
  locked = true;
  return result;
}

BOOL CSyncWaitSet::Unlock() {
  if (!locked) return TRUE;
  locked = false;
  if (!TookSomething(result)) return TRUE;
  if (waitAll) {
    BOOL answer = TRUE;
    for (const auto& object : objects) answer = object->Unlock() ? TRUE : FALSE;
    return answer;
  }
  // The object that ended the wait; an abandoned mutex was taken as well.
  size_t index = result;
  // WAIT_OBJECT_0 is 0, so a result of 2 is already index 2; WAIT_ABANDONED_0 + 2 is brought down
  // to 2 as well.
  if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + MaxObjects) index = result - WAIT_ABANDONED_0;
  if (index >= objects.size()) return TRUE;
  return (*std::next(objects.begin(), static_cast<long>(index)))->Unlock() ? TRUE : FALSE;
}

}  // namespace vornSDK::Thread
