// Child processes behind the handles of CreateProcessA. The process handle and
// the thread handle of one start are two objects over one child; both become
// signalled, for good, once the child has ended, so every wait treats them like
// an ended thread (they are CompletionWaitable objects).
#pragma once

#include <sys/types.h>

#include <memory>

#include <platform/waitable.h>

namespace platform {

struct ChildProcess;

class ProcessObject : public CompletionWaitable {
 public:
  ProcessObject(std::shared_ptr<ChildProcess> child, bool isThread);
  const char* TypeName() const override;

  // True once the child has ended (never blocks).
  bool HasEnded() const { return IsComplete(); }
  // The child's exit code: its exit status, 128 + the signal number when a
  // signal ended it, STILL_ACTIVE while it runs.
  DWORD ExitCode() const;
  pid_t ProcessId() const;
  // True for the object behind PROCESS_INFORMATION::hThread.
  bool IsThread() const { return isThread_; }

 private:
  std::shared_ptr<ChildProcess> child_;
  bool isThread_;
};

}  // namespace platform
