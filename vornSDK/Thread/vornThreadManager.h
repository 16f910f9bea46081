// The process-wide list of threads that are running their bodies: the end of
// the program waits until all have finished, and all can be asked to stop.
#pragma once

#include <windows.h>

#include <list>
#include <vector>

#include "Thread/vornCriticalSection.h"
#include "Thread/vornMonitor.h"
#include "VTL/smart_ptr.h"
#include "VTL/synchronized_ptr.h"

namespace vornSDK::Thread {

class CThread;

class IThreadManager {
 public:
  virtual void RegisterThread(CThread* thread) = 0;
  virtual void UnregisterThread(CThread* thread) = 0;
  virtual bool StopAll() = 0;
  virtual void WaitAll() = 0;
  virtual ~IThreadManager() = default;
};

// Any object kept alive together with a held thread.
class IHeldCompanion {
 public:
  virtual ~IHeldCompanion() = default;
};

// A thread kept alive with a companion object until it has ended.
struct CHeldThread {
  VTL::synchronized_ptr<CThread> thread;
  VTL::synchronized_ptr<IHeldCompanion> companion;
  bool alive = true;
};

class CThreadManager : public IThreadManager {
 public:
  CThreadManager() = default;
  ~CThreadManager() override = default;
  CThreadManager(const CThreadManager&) = delete;
  CThreadManager& operator=(const CThreadManager&) = delete;

  void RegisterThread(CThread* thread) override;
  void UnregisterThread(CThread* thread) override;
  // Asks every other registered thread to stop and waits until they have
  // ended; never waits for the caller itself. False when a stop was made before.
  bool StopAll() override;
  // Returns when no thread is registered and no held thread is alive.
  void WaitAll() override;
  // Keeps the thread and the companion until the thread has unregistered. An
  // empty thread pointer is not kept.
  virtual void Hold(const VTL::smart_ptr<CThread>& thread, const VTL::smart_ptr<IHeldCompanion>& companion);

  size_t GetThreadCount();

 private:
  void DropEnded();
  bool OnlyCallerLeft(DWORD self);

  std::vector<CThread*> threads;
  std::list<VTL::smart_ptr<CHeldThread>> held;
  CMonitor monitor;
  CCriticalSection stopLock;
  bool stopping = false;
};

// The manager, made when missing.
CThreadManager& GetThreadManager();
// Destroys the manager (also done at exit).
void ReleaseThreadManager();

}  // namespace vornSDK::Thread
