/*
 * Holds the flag behind the choice to lock, false from constant initialisation and so before
 * constructors run.
 */
#include "Thread/vornProcessWide.h"

namespace vornSDK::Thread {

std::atomic<bool> InitializerActive{false};

}  // namespace vornSDK::Thread
