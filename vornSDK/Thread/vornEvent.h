// A Win32 event that remembers the state of a manual-reset event, so that
// asking it needs no kernel call.
#pragma once

#include <windows.h>

#include <string>

#include "Thread/vornCriticalSection.h"
#include "Thread/vornSyncObject.h"

namespace vornSDK::Thread {

class CEvent : public CSyncObject {
 public:
  // An empty name gives an unnamed event. A failed creation leaves no handle:
  // Lock and Unlock then raise, Set and Reset answer FALSE.
  explicit CEvent(BOOL manualReset = FALSE, BOOL initialState = FALSE,
                  LPSECURITY_ATTRIBUTES attributes = nullptr, const std::string& name = std::string());
  ~CEvent() override = default;

  // A manual-reset event answers TRUE and changes nothing; an auto-reset event
  // puts its signal back (Set).
  BOOL Release() override;
  // A manual-reset event answers the remembered state; an auto-reset event asks
  // the kernel with a zero-time wait, so a true answer consumes the signal.
  virtual bool IsSignaled();

  BOOL Set();
  BOOL Reset();

 private:
  CCriticalSection lock;
  bool signaled;
  const bool manualReset;
};

}  // namespace vornSDK::Thread
