// Short-lived waits over lockables: CSyncLock over one object, CSyncWaitSet
// over up to 64, and CHandleSyncObject to put a bare kernel handle into a set.
// Each wait object belongs to one thread; destroying it gives back what its
// last wait took.
#pragma once

#include <windows.h>

#include <list>

#include "Thread/vornLockable.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Thread {

class ISyncLock {
 public:
  virtual DWORD Lock(DWORD milliseconds = INFINITE) = 0;
  virtual BOOL Unlock() = 0;
  virtual ~ISyncLock() = default;
};

class CSyncLock : public ISyncLock {
 public:
  // The object is not owned and may be null.
  explicit CSyncLock(CLockable* object) : object(object) {}
  ~CSyncLock() override;
  CSyncLock(const CSyncLock&) = delete;
  CSyncLock& operator=(const CSyncLock&) = delete;

  // The object's wait result (WAIT_FAILED without an object). Holds the object
  // unless the wait failed or timed out.
  DWORD Lock(DWORD milliseconds = INFINITE) override;
  // Gives back what the last wait took; TRUE when there was nothing.
  BOOL Unlock() override;

  DWORD GetResult() const { return result; }

 private:
  bool locked = false;
  DWORD result = WAIT_FAILED;
  CLockable* object;
};

class CSyncWaitSet : public ISyncLock {
 public:
  static constexpr size_t MaxObjects = MAXIMUM_WAIT_OBJECTS;

  CSyncWaitSet() = default;
  ~CSyncWaitSet() override;
  CSyncWaitSet(const CSyncWaitSet&) = delete;
  CSyncWaitSet& operator=(const CSyncWaitSet&) = delete;

  // False for an empty pointer, an object without a handle, a handle already in
  // the set or a full set.
  bool Add(const VTL::smart_ptr<CLockable>& object);
  // Adds a bare handle (not owned); false for a null handle or a full set.
  bool AddHandle(HANDLE handle);

  // Wait-all.
  DWORD Lock(DWORD milliseconds = INFINITE) override;
  // WaitForMultipleObjects over the objects in the order they were added, so
  // WAIT_OBJECT_0 + i names the i-th object; WAIT_FAILED at once for an empty
  // set.
  DWORD LockEx(bool waitAll, DWORD milliseconds);
  // Gives back what the last wait took: every object after a wait-all, the one
  // that ended a wait-any. TRUE when there was nothing.
  BOOL Unlock() override;

  size_t GetCount() const { return objects.size(); }
  DWORD GetResult() const { return result; }

 private:
  bool locked = false;
  bool waitAll = false;
  DWORD result = WAIT_FAILED;
  std::list<VTL::smart_ptr<CLockable>> objects;
};

// A bare kernel handle in a wait set: it waits on nothing itself and gives
// nothing back. The handle is not owned.
class CHandleSyncObject : public CLockable {
 public:
  explicit CHandleSyncObject(HANDLE handle) : handle(handle) {}
  DWORD Lock(DWORD = INFINITE) override { return 0; }
  bool Unlock() override { return true; }
  HANDLE GetHandle() override { return handle; }
  bool IsLocked() override { return false; }

 private:
  HANDLE handle;
};

}  // namespace vornSDK::Thread
