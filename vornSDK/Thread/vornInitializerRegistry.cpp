/*
 * Keeps two callback lists in one lazily made object. Add appends and Run copies under the
 * registry's lock, and the public functions pick the list for them by pointer to member.
 */
#include "Thread/vornInitializerRegistry.h"

#include <atomic>

#include "Thread/vornProcessWide.h"

namespace vornSDK::Thread {

namespace {

struct InitializerRegistryLockTag;
std::atomic<InitializerRegistry*> registry{nullptr};

CCriticalSection& RegistryLock() { return ProcessWideLock<InitializerRegistryLockTag>(); }

struct RegistryLifetime {
  // Touching the lock here completes its construction before this object's own, so at exit it is
  // destroyed later and is still usable in the destructor below.
  RegistryLifetime() { RegistryLock(); }
  ~RegistryLifetime() { DestroyProcessWide(registry, RegistryLock()); }
} registryLifetime;

void Add(std::vector<InitializerCallback> InitializerRegistry::*list, const InitializerCallback& callback) {
  if (!callback) return;
  InitializerRegistry& entries = GetInitializerRegistry();
  CCriticalSectionLock guard(RegistryLock());
  (entries.*list).push_back(callback);
}

void Run(std::vector<InitializerCallback> InitializerRegistry::*list) {
  InitializerRegistry& entries = GetInitializerRegistry();
  std::vector<InitializerCallback> callbacks;
  {
    // The lock covers only the copy. The callbacks run without it, so one that waits for another
    // thread does not block that thread's additions.
    CCriticalSectionLock guard(RegistryLock());
    callbacks = entries.*list;
  }
  for (const auto& callback : callbacks) callback->invoke();
}

}  // namespace

InitializerRegistry& GetInitializerRegistry() {
  return *EnsureProcessWide(registry, RegistryLock(), [] { return new InitializerRegistry; });
}

void AddInitializerStartCallback(const InitializerCallback& callback) {
  Add(&InitializerRegistry::startCallbacks, callback);
}

void AddInitializerExitCallback(const InitializerCallback& callback) {
  Add(&InitializerRegistry::exitCallbacks, callback);
}

void RunInitializerStartCallbacks() { Run(&InitializerRegistry::startCallbacks); }

void RunInitializerExitCallbacks() { Run(&InitializerRegistry::exitCallbacks); }

}  // namespace vornSDK::Thread
