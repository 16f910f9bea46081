// The named mutex of the single-instance check: one running copy per program
// path. When the name is taken, the window of the running copy is brought to
// the front.
#pragma once

#include <windows.h>

#include <string>

#include "Thread/vornSyncObject.h"

namespace vornSDK::Thread {

class CMutex : public CSyncObject {
 public:
  CMutex() = default;
  ~CMutex() override;

  // Closes a previous handle, creates (or opens) the mutex and answers
  // GetLastError right after: ERROR_ALREADY_EXISTS when the name was taken.
  DWORD Create(const std::string& name, bool initiallyOwned);
  // Gives the mutex back and closes the handle, when there is one.
  void Close();
  // ReleaseMutex on the handle.
  BOOL Release() override;

  // False when another copy runs (its window is then activated); true when this
  // copy may run, keeping the name until the object ends. An empty name means
  // the program file's path with '?' for every backslash.
  bool LockSingleInstance(const std::string& name = std::string());
};

// Activates the top-level window of a running process whose program file name
// equals that of `programPath` (letter case counts). True without searching when
// the process snapshot functions are unavailable; otherwise whether the window
// enumeration succeeded.
bool FindRunningInstance(const std::string& programPath);

}  // namespace vornSDK::Thread
