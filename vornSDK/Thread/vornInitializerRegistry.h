// The start and exit callback lists of the SDK initializer. Any SDK part may
// add a callback to either list (the per-thread value registry adds its detach
// callback to the exit list); the initializer invokes the start callbacks in
// list order when it starts and the exit callbacks in list order when it ends.
// The registry is made on first use (under its own process-wide lock while the
// initializer lives) and destroyed at exit.
#pragma once

#include <vector>

#include "VTL/function_callback.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Thread {

using InitializerCallback = VTL::smart_ptr<VTL::function_callback<void()>>;

struct InitializerRegistry {
  std::vector<InitializerCallback> startCallbacks;
  std::vector<InitializerCallback> exitCallbacks;
};

// The registry, made when missing.
InitializerRegistry& GetInitializerRegistry();

// Append under the registry's lock; empty callbacks are ignored.
void AddInitializerStartCallback(const InitializerCallback& callback);
void AddInitializerExitCallback(const InitializerCallback& callback);

// Invoke every callback of a list in order (the list is copied under the lock
// first, so a callback may add further callbacks: they run next time).
void RunInitializerStartCallbacks();
void RunInitializerExitCallbacks();

}  // namespace vornSDK::Thread
