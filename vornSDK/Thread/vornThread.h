// The SDK's thread object: runs a body (its Run, or a callback given to it) on
// a thread of its own. Stopping is cooperative: a stop request signals the
// thread, which ends when its body checks CanContinue, sleeps through Sleep or
// waits on the stop event; the requester waits up to the terminate time-out.
// No thread is ever killed.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "Thread/vornCriticalSection.h"
#include "Thread/vornEvent.h"
#include "Thread/vornMonitor.h"
#include "VTL/function_callback.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Thread {

using Runnable = VTL::smart_ptr<VTL::function_callback<void()>>;

class IThread {
 public:
  virtual ~IThread() = default;
  virtual bool Start(const Runnable& runnable, int priority = 0, DWORD flags = 0) = 0;
  virtual bool Start(int priority = 0, DWORD flags = 0) = 0;
  virtual bool Execute() = 0;
  virtual void SetRunnable(const Runnable& runnable) = 0;
  virtual DWORD TerminateAndWait(DWORD milliseconds) = 0;
  virtual DWORD TerminateDefault() { return TerminateAndWait(GetTerminateTimeout()); }
  virtual void RequestStop() = 0;
  virtual DWORD GetTerminateTimeout() = 0;
  virtual bool IsRunning() = 0;
  virtual bool CanContinue() = 0;
  virtual DWORD GetThreadId() = 0;
  virtual HANDLE GetHandle() = 0;
  virtual DWORD Suspend() = 0;
  virtual DWORD Resume() = 0;
  virtual int GetPriority() = 0;
  virtual BOOL SetPriority(int priority) = 0;
  virtual CEvent& GetInterruptEvent() = 0;
  virtual DWORD Wait(DWORD milliseconds) = 0;
  virtual DWORD Sleep(DWORD milliseconds) = 0;
  virtual void Notify() = 0;
  virtual void NotifyAll() = 0;
  virtual void Interrupt() = 0;
  virtual bool IsInterrupted() = 0;
  virtual bool TestAndClearInterrupt() = 0;
};

class CThread : public IThread {
 public:
  static constexpr DWORD NoThreadId = 0xFFFFFFFFu;

  explicit CThread(DWORD terminateTimeout = INFINITE);
  // Asks the thread to stop and waits up to the terminate time-out; a thread
  // that does not end is logged ("Failed Terminate") and left running, and the
  // rest of its run no longer touches this object.
  ~CThread() override;
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // Starts the body on a new thread and returns once the thread has
  // registered itself (at once with flags CREATE_SUSPENDED: the thread then
  // runs after Resume). A previous run is asked to stop and waited for first;
  // false when it does not end within the terminate time-out, or when the
  // thread cannot be made.
  bool Start(const Runnable& runnable, int priority = 0, DWORD flags = 0) override;
  bool Start(int priority = 0, DWORD flags = 0) override;
  // Runs Run on the calling thread.
  bool Execute() override;
  void SetRunnable(const Runnable& runnable) override;
  // Asks the thread to stop and waits up to `milliseconds` for its end without
  // holding the object's lock. 0 when it ended, was never started, holds no
  // handle or is the caller itself; else WAIT_TIMEOUT or WAIT_FAILED. The
  // object gives up its handle either way.
  DWORD TerminateAndWait(DWORD milliseconds) override;
  // Wakes the thread's own monitor waits and signals the stop event, which
  // stays signalled until the next start.
  void RequestStop() override;
  DWORD GetTerminateTimeout() override { return terminateTimeout; }
  // True from the start of the body to its end.
  bool IsRunning() override;
  // False once a stop was requested, and after the body has ended.
  bool CanContinue() override;
  DWORD GetThreadId() override { return threadId.load(); }
  HANDLE GetHandle() override { return handle.load(); }
  DWORD Suspend() override;
  DWORD Resume() override;
  int GetPriority() override;
  BOOL SetPriority(int priority) override;
  CEvent& GetInterruptEvent() override { return interruptEvent; }
  // Waits on the thread's monitor (the caller holds it). Raises
  // CInterruptedException when the thread is interrupted before or after.
  DWORD Wait(DWORD milliseconds) override;
  // Sleeps until the time is up (WAIT_TIMEOUT), a stop is requested
  // (WAIT_OBJECT_0) or the thread is interrupted (WAIT_OBJECT_0 + 1). Raises
  // CInterruptedException when the interrupt state is set before or after.
  DWORD Sleep(DWORD milliseconds) override;
  void Notify() override;
  void NotifyAll() override;
  // Drops the thread's waits on its own monitor and signals the interrupt.
  void Interrupt() override;
  bool IsInterrupted() override;
  bool TestAndClearInterrupt() override;
  virtual void SetExitCode(DWORD code);
  virtual DWORD GetExitCode() { return exitCode.load(); }
  // The body of a derived class; the default answers the exit code.
  virtual DWORD Run() { return exitCode.load(); }

  CMonitor& GetMonitor() { return monitor; }

 protected:
  // Guards the start and terminate sequences and, in derived classes, their
  // own shared state.
  CCriticalSection& GetLock() { return lock; }
  CEvent& GetStopEvent() { return stopEvent; }

  // Writes the "Failed Terminate" entry for a destructor whose wait failed.
  static void ReportFailedTerminate(DWORD waitResult, const char* source, unsigned long line);
  // Called by a destructor after its own TerminateAndWait: when the body is
  // still running, the manager forgets it and the rest of its run leaves this
  // object alone.
  void Abandon();

 private:
  // Waits up to the terminate time-out until the last run has left this object
  // (its body may end after its handle was given up). False when it has not.
  bool WaitForLastRun();

 private:
  struct Link;
  struct StartContext;
  static unsigned __stdcall ThreadProcedure(void* context);
  DWORD TerminateHere(DWORD milliseconds);

  std::atomic<HANDLE> handle{nullptr};
  std::atomic<DWORD> threadId{NoThreadId};
  CCriticalSection lock;
  CEvent interruptEvent;
  CEvent stopEvent;
  CEvent runningEvent;
  CEvent startedEvent;
  CMonitor monitor;
  bool started = false;
  const DWORD terminateTimeout;
  std::atomic<DWORD> exitCode{0};
  Runnable runnable;
  // The current (or last) run, guarded by `lock`.
  std::shared_ptr<Link> run;
};

}  // namespace vornSDK::Thread
