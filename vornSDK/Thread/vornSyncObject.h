// The kernel objects that can be waited on, as lockables: the base owns the
// kernel handle and waits on it; each kind says how it gives itself back.
#pragma once

#include <windows.h>

#include "Thread/vornLockable.h"

namespace vornSDK::Thread {

class CSyncObject : public CLockable {
 public:
  CSyncObject() = default;
  // Closes the handle.
  ~CSyncObject() override;
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;

  // The wait result as WaitForSingleObject answers it. Raises CException when
  // there is no handle.
  DWORD Lock(DWORD milliseconds = INFINITE) override;
  // Gives the object back (Release) when it is not signalled now; true and
  // nothing else when it is. Raises CException when there is no handle.
  bool Unlock() override;
  HANDLE GetHandle() override { return handle; }
  // True when a zero-time wait fails. A zero-time wait that succeeds has the
  // effect of any wait: it consumes an auto-reset signal, takes a mutex.
  bool IsLocked() override;

  // True when a zero-time wait succeeds (with the same effect).
  virtual bool TryLock();
  // The kind's own way to give the object back.
  virtual BOOL Release() = 0;

  // Takes ownership of a handle (the previous one is not closed).
  void SetHandle(HANDLE value) { handle = value; }
  // Closes the handle when there is one.
  void Close();

 private:
  HANDLE handle = nullptr;
};

}  // namespace vornSDK::Thread
