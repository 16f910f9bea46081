#include "Screen/TEnemyBookLoop.h"

#include "AppFrame/vornGameLoopStack.h"
#include "Global/PartialNotice.h"

TEnemyBookLoop::TEnemyBookLoop() : CGameLoop(40, true) {
  SetUpdater(vornSDK::VTL::make_member_result_callback(this, &TEnemyBookLoop::Update));
}

uint32_t TEnemyBookLoop::Update() {
  LogPartialOnce("TEnemyBookLoop", "no monster book is shown; it closes at once");
  return vornSDK::AppFrame::FrameRemoveSelf | vornSDK::AppFrame::FrameEndPass;
}
