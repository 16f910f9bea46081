#include "Common/vornInitializer.h"

#include "Common/vornModule.h"
#include "Common/vornPath.h"
#include "Thread/vornInitializerRegistry.h"
#include "Thread/vornProcessWide.h"
#include "Thread/vornThreadLocal.h"
#include "Thread/vornThreadManager.h"

namespace vornSDK::Common {

CInitializer::CInitializer(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
    : instanceHandle(instance),
      previousInstance(previous),
      commandLine(commandLine),
      showCommand(showCommand),
      startDirectory(GetCurrentDirectory('\\')) {
  PublishInitializer(this, instanceHandle, commandLine, startDirectory);
  Thread::InitializerActive.store(true, std::memory_order_release);
  // The main thread has no CThread object; its cell exists from here on.
  Thread::CurrentThread().Set(nullptr);
  Thread::CurrentThread().Get();
  Thread::GetInitializerRegistry();
  Thread::RunInitializerStartCallbacks();
}

CInitializer::~CInitializer() {
  // Exit callbacks and static destruction run with one thread left.
  Thread::GetThreadManager().WaitAll();
  WithdrawInitializer();
  Thread::InitializerActive.store(false, std::memory_order_release);
  Thread::GetInitializerRegistry();
  Thread::RunInitializerExitCallbacks();
}

}  // namespace vornSDK::Common
