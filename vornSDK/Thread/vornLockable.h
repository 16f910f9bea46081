// The interface of everything that can be locked: the critical section and the
// kernel-handle objects (events, mutexes).
#pragma once

#include <windows.h>

namespace vornSDK::Thread {

class CLockable {
 public:
  virtual ~CLockable() = default;
  // Answers the wait result: 0 when acquired.
  virtual DWORD Lock(DWORD timeout = INFINITE) = 0;
  virtual bool Unlock() = 0;
  // The kernel handle, or null for objects without one.
  virtual HANDLE GetHandle() = 0;
  virtual bool IsLocked() = 0;
};

}  // namespace vornSDK::Thread
