// Start steps: work set up before the game and undone after it (COM, the sound
// device, the Direct3D device, the game itself), each a pair of initialise and
// terminate callbacks. The game window initialises its steps in order and
// terminates them in reverse.
#pragma once

#include <windows.h>

#include "VTL/function_callback.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Common {

using StepCallback = VTL::smart_ptr<VTL::result_callback<bool>>;
using StepTerminateCallback = VTL::smart_ptr<VTL::function_callback<void()>>;

class IInitializeStep {
 public:
  virtual ~IInitializeStep() = default;
  virtual bool IsInitialized() = 0;
  virtual bool Initialize() = 0;
  virtual void Terminate() = 0;
};

class CInitializeStep : public IInitializeStep {
 public:
  // Any callback may be empty. A step that failed is terminated only when
  // `terminateEvenIfFailed` is set.
  CInitializeStep(bool terminateEvenIfFailed = false, const StepCallback& initialize = StepCallback(),
                  const StepTerminateCallback& terminate = StepTerminateCallback(),
                  const StepCallback& postInitialize = StepCallback());
  // Takes ownership of raw callback objects (each may be null).
  CInitializeStep(bool terminateEvenIfFailed, VTL::result_callback<bool>* initialize,
                  VTL::function_callback<void()>* terminate, VTL::result_callback<bool>* postInitialize);
  ~CInitializeStep() override;

  bool IsInitialized() override { return initialized; }
  // Runs the initialize callback (none counts as success) and then the
  // post-initialize callback, also after a failure; both must succeed. Never
  // lets a failure escape: it is logged and the step answers false.
  bool Initialize() override;
  // Runs the terminate callback when the step is initialized, or when it was
  // started and terminates even if failed; the step is new again afterwards.
  void Terminate() override;

  bool IsStarted() const { return started; }

 private:
  bool terminateEvenIfFailed;
  bool started = false;
  bool initialized = false;
  StepCallback initializeCallback;
  StepTerminateCallback terminateCallback;
  StepCallback postInitializeCallback;
};

// A callback whose invocation calls a plain function without arguments.
VTL::smart_ptr<VTL::function_callback<void()>> MakeFunctionCallback(void (*function)());

// CoInitializeEx(null, flags) / CoUninitialize. An apartment that was already
// initialised counts as success; a failed step undoes nothing.
VTL::smart_ptr<CInitializeStep> MakeComInitializeStepEx(DWORD flags);
// The same with flags 0 (multithreaded apartment).
VTL::smart_ptr<CInitializeStep> MakeComInitializeStep();

}  // namespace vornSDK::Common
