#include "Loop/TLoadingLoop.h"

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornGameWnd.h"
#include "AppFrame/vornLoopHolder.h"
#include "Common/vornLog.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Global/PartialNotice.h"
#include "Loop/FieldLoopServices.h"
#include "Loop/TBattleLoop.h"
#include "Screen/ScreenFrame.h"
#include "Screen/TEndingLoop.h"
#include "Screen/TTitleLoop.h"

using namespace vornSDK::AppFrame;

namespace {
constexpr uint32_t HandOver = FrameSkipDraw | FrameEndPass | FrameRemoveSelf;
}

TLoadingLoop::TLoadingLoop(CGameWnd* ownerObject) : CGameLoop(40, true), owner(ownerObject) {
  FieldKind = LoadingFieldKind;
  SetUpScreenCamera(camera, 50.0f);
  SetUpdater(vornSDK::VTL::make_member_result_callback(this, &TLoadingLoop::UpdateFrame));
  SetRenderer(vornSDK::VTL::make_member_callback(this, &TLoadingLoop::Draw));
}

uint32_t TLoadingLoop::UpdateFrame() {
  if (townRequested) {
    owner->GetLoopStack().AddLoop(make_smart_ptr(new TTitleLoop(owner, false)));
    return HandOver;
  }
  FIELD_HOOK(runQueues)();
  FIELD_HOOK(setMessageWindowLayer)(1);
  uint32_t entry = 0;
  const uint32_t code = FIELD_HOOK(takeSceneRequest)(&requestedMap, &entry);
  LoopPointer next;
  switch (code) {
    case 0:
      next = make_smart_ptr(new TBattleLoop(owner, requestedMap, entry));
      break;
    case 2:
      if (BackFromDungeonFlag != 0) {
        GetFieldManager()->EndExtraRun();
        BackFromDungeonFlag = 0;
      }
      [[fallthrough]];
    case 1:
      LogPartialOnce("TLoadingLoop", "no town loop yet: a town request returns to the title");
      vornSDK::Common::WriteLogLine("TLoadingLoop: map " + requestedMap + " requested");
      townRequested = true;
      return FrameEndPass;
    case 4:
      next = make_smart_ptr(new TTitleLoop(owner, false));
      break;
    case 5:
      next = make_smart_ptr(new TEndingLoop(owner));
      break;
    default:
      return FrameEndPass;
  }
  owner->GetLoopStack().AddLoop(next);
  return HandOver;
}

void TLoadingLoop::Draw() {
  // Nothing: the last presented frame stays, except the black frame before
  // the title that stands in for a town.
  if (townRequested && BeginScreenFrame()) EndScreenFrame();
}
