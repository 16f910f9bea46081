// One value per Win32 thread, and the registry of all such values that lets the
// initializer detach them when it ends (so that the ones destroyed at exit no
// longer touch the registry).
#pragma once

#include <windows.h>

#include <map>

#include "Thread/vornCriticalSection.h"

namespace vornSDK::Thread {

class IThreadLocal {
 public:
  virtual ~IThreadLocal() = default;
  // Deletes the calling thread's value.
  virtual void RemoveCurrent() = 0;
  // Deletes every thread's value.
  virtual void Clear() = 0;
  virtual void SetDetached(bool detached) = 0;
};

// Registry of the living IThreadLocal objects.
void RegisterThreadLocal(IThreadLocal* object);
void UnregisterThreadLocal(IThreadLocal* object);
// Detaches every registered object (the initializer's exit callback).
void DetachAllThreadLocals();

template <class T>
class CThreadLocal : public IThreadLocal {
 public:
  CThreadLocal() { RegisterThreadLocal(this); }
  ~CThreadLocal() override {
    {
      CCriticalSectionLock guard(lock);
      DeleteAll();
    }
    if (!detached) UnregisterThreadLocal(this);
  }
  CThreadLocal(const CThreadLocal&) = delete;
  CThreadLocal& operator=(const CThreadLocal&) = delete;

  void Set(const T& value) {
    CCriticalSectionLock guard(lock);
    T*& cell = values[GetCurrentThreadId()];
    if (cell == nullptr) {
      cell = new T(value);
    } else {
      *cell = value;
    }
  }

  // The calling thread's value, made value-initialised when missing.
  T& Get() {
    CCriticalSectionLock guard(lock);
    T*& cell = values[GetCurrentThreadId()];
    if (cell == nullptr) cell = new T();
    return *cell;
  }

  void RemoveCurrent() override {
    CCriticalSectionLock guard(lock);
    const auto it = values.find(GetCurrentThreadId());
    if (it == values.end()) return;
    delete it->second;
    values.erase(it);
  }

  void Clear() override {
    CCriticalSectionLock guard(lock);
    DeleteAll();
  }

  void SetDetached(bool value) override { detached = value; }

  size_t GetCount() {
    CCriticalSectionLock guard(lock);
    return values.size();
  }

 private:
  void DeleteAll() {
    for (auto& entry : values) delete entry.second;
    values.clear();
  }

  CCriticalSection lock;
  std::map<DWORD, T*> values;
  bool detached = false;
};

class CThread;

// The CThread that each thread runs; null for the main thread and for threads
// not started by CThread. Built on first use (at the latest during static
// initialisation), destroyed at exit.
CThreadLocal<CThread*>& CurrentThread();

}  // namespace vornSDK::Thread
