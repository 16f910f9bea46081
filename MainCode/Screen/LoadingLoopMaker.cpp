/*
 * Holds one replaceable factory pointer: SetLoadingLoopMaker must run before MakeLoadingLoop,
 * which throws while the pointer is null.
 */
#include "Screen/LoadingLoopMaker.h"

#include "Common/vornException.h"

namespace {
LoadingLoopMaker loadingLoopMaker = nullptr;
}

void SetLoadingLoopMaker(LoadingLoopMaker maker) { loadingLoopMaker = maker; }

vornSDK::AppFrame::LoopPointer MakeLoadingLoop(vornSDK::AppFrame::CGameWnd* owner) {
  if (loadingLoopMaker == nullptr) {
    VORN_THROW(vornSDK::Common::CException, "MakeLoadingLoop: no loading loop maker was set");
  }
  return loadingLoopMaker(owner);
}
