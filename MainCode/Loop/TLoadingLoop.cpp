#include "Loop/TLoadingLoop.h"

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornGameWnd.h"
#include "AppFrame/vornLoopHolder.h"
#include "Common/vornLog.h"
#include "Event/TEventManager.h"
#include "Global/PartialNotice.h"
#include "Screen/ScreenFrame.h"
#include "Screen/TEndingLoop.h"
#include "Screen/TTitleLoop.h"

using namespace vornSDK::AppFrame;

namespace {
constexpr uint32_t HandOver = FrameSkipDraw | FrameEndPass | FrameRemoveSelf;
}

TLoadingLoop::TLoadingLoop(CGameWnd* ownerObject) : CGameLoop(40, true), owner(ownerObject) {
  SetUpScreenCamera(camera, 50.0f);
  SetUpdater(vornSDK::VTL::make_member_result_callback(this, &TLoadingLoop::UpdateFrame));
  SetRenderer(vornSDK::VTL::make_member_callback(this, &TLoadingLoop::Draw));
}

uint32_t TLoadingLoop::UpdateFrame() {
  if (fieldRequested) {
    owner->GetLoopStack().AddLoop(make_smart_ptr(new TTitleLoop(owner, false)));
    return HandOver;
  }
  TEventManager* events = GetEventManager();
  events->RunQueues();
  const TEventManager::SceneRequest request = events->TakeSceneRequest();
  switch (request.code) {
    case 0:
    case 1:
    case 2:
      LogPartialOnce("TLoadingLoop", "no dungeon or town loop yet: a map request returns to the title");
      vornSDK::Common::WriteLogLine("TLoadingLoop: map " + request.mapName + " requested");
      requestedMap = request.mapName;
      fieldRequested = true;
      return FrameEndPass;
    case 4:
      owner->GetLoopStack().AddLoop(make_smart_ptr(new TTitleLoop(owner, false)));
      return HandOver;
    case 5:
      owner->GetLoopStack().AddLoop(make_smart_ptr(new TEndingLoop(owner)));
      return HandOver;
    default:
      return FrameEndPass;
  }
}

void TLoadingLoop::Draw() {
  // Nothing: the last presented frame stays, except the black frame before
  // the title.
  if (fieldRequested && BeginScreenFrame()) EndScreenFrame();
}
