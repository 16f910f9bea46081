// A seam through which tests make chosen platform calls fail, so that failure
// paths run for real. Pending failures are process-wide.
#pragma once

#include <windows.h>

namespace platform {

enum class Fault {
  FileOpen,         // CreateFileA, FindFirstFileA, the file streams
  FileRead,         // ReadFile
  FileWrite,        // WriteFile, FlushFileBuffers, SetEndOfFile
  SetAttributes,    // SetFileAttributesA
  CreateDirectory,  // CreateDirectoryA, MakeSureDirectoryPathExists
  ProcessStart,     // CreateProcessA
  LoadLibrary,      // LoadLibraryA, LoadLibraryExA
  kCount
};

// Makes the next `count` calls of the kind fail with `error` (a negative count:
// every call until cleared). Replaces what was pending for that kind.
void FailNext(Fault fault, int count = 1, DWORD error = ERROR_ACCESS_DENIED);
// Clears pending failures of one kind, or of all kinds.
void ClearFault(Fault fault);
void ClearAllFaults();

// Called by the platform calls: true (and the last error set) when this call
// must fail. Consumes one pending failure.
bool ConsumeFault(Fault fault);

// Arms a failure for a scope and clears that kind when the scope ends.
class ScopedFault {
 public:
  explicit ScopedFault(Fault fault, int count = 1, DWORD error = ERROR_ACCESS_DENIED)
      : fault_(fault) {
    FailNext(fault, count, error);
  }
  ~ScopedFault() { ClearFault(fault_); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

 private:
  Fault fault_;
};

}  // namespace platform
