/*
 * Keeps a process-wide list of the living thread-local objects and owns the one that maps each
 * thread to its CThread. Objects enter the list in their constructor and leave it in their
 * destructor, unless DetachAllThreadLocals marked them first. The order of the two static lifetime
 * objects below matters.
 */
#include "Thread/vornThreadLocal.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "Thread/vornInitializerRegistry.h"
#include "Thread/vornProcessWide.h"
#include "VTL/function_callback.h"

namespace vornSDK::Thread {

namespace {

class CThreadLocalRegistry {
 public:
  CThreadLocalRegistry() {
    // Ties the detaching to the initializer's exit as soon as a registry exists.
    AddInitializerExitCallback(VTL::make_function_callback(&DetachAllThreadLocals));
  }
  void Add(IThreadLocal* object) {
    CCriticalSectionLock guard(lock);
    objects.push_back(object);
  }
  void Remove(IThreadLocal* object) {
    CCriticalSectionLock guard(lock);
    const auto it = std::find(objects.begin(), objects.end(), object);
    if (it != objects.end()) objects.erase(it);
  }
  void DetachAll() {
    CCriticalSectionLock guard(lock);
    // A detached object skips UnregisterThreadLocal in its destructor and so can outlive the
    // registry. The list itself is left as it is.
    for (IThreadLocal* object : objects) object->SetDetached(true);
  }

 private:
  CCriticalSection lock;
  // Not owned.
  std::vector<IThreadLocal*> objects;
};

struct ThreadLocalRegistryLockTag;
std::atomic<CThreadLocalRegistry*> registry{nullptr};

CCriticalSection& RegistryLock() { return ProcessWideLock<ThreadLocalRegistryLockTag>(); }

CThreadLocalRegistry& Registry() {
  return *EnsureProcessWide(registry, RegistryLock(), [] { return new CThreadLocalRegistry; });
}

// The registry is made before CurrentThread, so that it is destroyed after it.
struct RegistryLifetime {
  RegistryLifetime() { Registry(); }
  ~RegistryLifetime() { DestroyProcessWide(registry, RegistryLock()); }
} registryLifetime;

struct CurrentThreadLifetime {
  // Builds the function's static object after registryLifetime is complete; statics are destroyed
  // in reverse order.
  CurrentThreadLifetime() { CurrentThread(); }
} currentThreadLifetime;

}  // namespace

void RegisterThreadLocal(IThreadLocal* object) { Registry().Add(object); }

void UnregisterThreadLocal(IThreadLocal* object) { Registry().Remove(object); }

void DetachAllThreadLocals() { Registry().DetachAll(); }

CThreadLocal<CThread*>& CurrentThread() {
  static CThreadLocal<CThread*> current;
  return current;
}

}  // namespace vornSDK::Thread
