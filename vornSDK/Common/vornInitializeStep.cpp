/*
 * Runs one start step through up to three optional callbacks and remembers in two flags how far it
 * got. Initialize sets the flags from the callbacks' results; Terminate reads them to decide
 * whether there is anything to undo, then clears them. The functions at the end wrap plain
 * functions as callbacks and build the COM step from them.
 */
#include "Common/vornInitializeStep.h"

#include "Common/vornException.h"
#include "Common/vornLog.h"

namespace vornSDK::Common {

CInitializeStep::CInitializeStep(bool terminateEvenIfFailed, const StepCallback& initialize,
                                 const StepTerminateCallback& terminate, const StepCallback& postInitialize)
    : terminateEvenIfFailed(terminateEvenIfFailed),
      initializeCallback(initialize),
      terminateCallback(terminate),
      postInitializeCallback(postInitialize) {}

CInitializeStep::CInitializeStep(bool terminateEvenIfFailed, VTL::result_callback<bool>* initialize,
                                 VTL::function_callback<void()>* terminate,
                                 VTL::result_callback<bool>* postInitialize)
    : terminateEvenIfFailed(terminateEvenIfFailed) {
  if (initialize) initializeCallback = StepCallback(initialize);
  if (terminate) terminateCallback = StepTerminateCallback(terminate);
  if (postInitialize) postInitializeCallback = StepCallback(postInitialize);
}

CInitializeStep::~CInitializeStep() {
  postInitializeCallback.release();
  terminateCallback.release();
  initializeCallback.release();
}

bool CInitializeStep::Initialize() {
  // Set before any callback runs, so a step that fails or throws halfway can still be terminated
  // when terminateEvenIfFailed is set.
  started = true;
  try {
    if (initializeCallback) {
      initializeCallback->invoke();
      initialized = initializeCallback->result;
    } else {
      initialized = true;
    }
    if (postInitializeCallback) {
      postInitializeCallback->invoke();
      // Reached even when the first callback answered false; the && then keeps the step failed.
      initialized = initialized && postInitializeCallback->result;
    }
  } catch (...) {
    ReportCurrentException(WriteLogLine, __FILE__, __LINE__);
    // The post-initialize callback may throw after initialized became true, so it is reset here.
    initialized = false;
  }
  return initialized;
}

void CInitializeStep::Terminate() {
  if (!initialized && !(terminateEvenIfFailed && started)) return;
  if (terminateCallback) terminateCallback->invoke();
  started = false;
  initialized = false;
}

VTL::smart_ptr<VTL::function_callback<void()>> MakeFunctionCallback(void (*function)()) {
  return VTL::make_function_callback(function);
}

namespace {
bool InitializeCom(DWORD flags) { return SUCCEEDED(CoInitializeEx(nullptr, flags)); }
void UninitializeCom() { CoUninitialize(); }
}  // namespace

VTL::smart_ptr<CInitializeStep> MakeComInitializeStepEx(DWORD flags) {
  // S_FALSE passes SUCCEEDED and needs its CoUninitialize; a failed CoInitializeEx must not get
  // one, hence the false.
  return VTL::smart_ptr<CInitializeStep>(new CInitializeStep(
      false, VTL::make_function_result_callback(&InitializeCom, flags), MakeFunctionCallback(&UninitializeCom)));
}

VTL::smart_ptr<CInitializeStep> MakeComInitializeStep() { return MakeComInitializeStepEx(COINIT_MULTITHREADED); }

}  // namespace vornSDK::Common
