// Keeps started threads alive until they end: the observer shares ownership of
// each observed CThread and drops it when the thread's handle signals, so a
// thread object nobody else holds is destroyed right after its body finished.
// It sleeps in one wait on every observed handle, its stop event and a wake
// event; stopped, it asks all observed threads to stop and waits for them up to
// its own terminate time-out.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "Thread/vornEvent.h"
#include "Thread/vornThreadLoop.h"
#include "VTL/synchronized_ptr.h"

namespace vornSDK::Thread {

using ObservedThread = VTL::synchronized_ptr<CThread>;

// Thread handles with their ids, in the same order.
class CThreadHandleSet {
 public:
  void Append(HANDLE handle, DWORD id) {
    handles.push_back(handle);
    ids.push_back(id);
  }
  // The extra handles first, then `handles`; answers the wait result (so
  // WAIT_OBJECT_0 + extras + i names handles[i]), or 0 without any handle. A
  // failure inside is logged and answers 0.
  DWORD WaitFor(bool waitAll, const std::vector<HANDLE>& extraHandles, DWORD milliseconds);

  std::vector<HANDLE> handles;
  std::vector<DWORD> ids;
};

class CThreadObserver : public CThreadLoop {
 public:
  static constexpr size_t MaxObservedThreads = 61;

  explicit CThreadObserver(DWORD terminateTimeout);
  ~CThreadObserver() override;

  // Observes a started thread. False for an empty pointer, after a stop
  // request, for a full observer or a thread already observed.
  bool Add(const ObservedThread& thread);
  static size_t MaxObserved() { return MaxObservedThreads; }
  CEvent& GetWakeEvent() { return wakeEvent; }
  size_t GetObservedCount();

 protected:
  bool Step() override;
  // Answers WAIT_TIMEOUT at once: each step blocks in its own wait.
  DWORD WaitForStop(DWORD milliseconds) override;

  virtual bool OnFull() { return false; }
  virtual bool OnDuplicate(const ObservedThread& thread) { (void)thread; return false; }
  virtual bool OnStopped() { return false; }
  virtual bool AddNew(const ObservedThread& thread);
  virtual bool OnWaitFailed() { return true; }
  virtual bool OnWaitTimeout() { return true; }
  // Stops every observed thread, waits for them and drops them; false.
  virtual bool TerminateAll();
  virtual bool OnWake() { return true; }
  virtual bool OnThreadEnded(DWORD threadId);
  virtual bool OnUnknownThread(DWORD threadId) { (void)threadId; return true; }
  virtual void OnEmpty() {}

 private:
  CEvent wakeEvent;
  std::map<DWORD, ObservedThread> observed;
};

}  // namespace vornSDK::Thread
