/*
 * Waits between scenes until a request names the next one, then builds that loop, appends it to
 * the owner's stack and removes itself. The next loop is built inside UpdateFrame, so a field's
 * whole loading takes place within a single update of this loop.
 */
#include "Loop/TLoadingLoop.h"

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornGameWnd.h"
#include "AppFrame/vornLoopHolder.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Loop/FieldLoopServices.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "Screen/ScreenFrame.h"
#include "Screen/TEndingLoop.h"
#include "Screen/TTitleLoop.h"

using namespace vornSDK::AppFrame;

namespace {
constexpr uint32_t HandOver = FrameSkipDraw | FrameEndPass | FrameRemoveSelf;
}

TLoadingLoop::TLoadingLoop(CGameWnd* ownerObject) : CGameLoop(40, true), owner(ownerObject) {
  // Set on construction, while the field loop that asked for the hand-over still exists; TTownLoop
  // puts its own kind here in turn.
  FieldKind = LoadingFieldKind;
  SetUpScreenCamera(camera, 50.0f);
  SetUpdater(vornSDK::VTL::make_member_result_callback(this, &TLoadingLoop::UpdateFrame));
  // It draws nothing: the window keeps the last presented frame.
  SetRenderer(LoopRenderer());
}

uint32_t TLoadingLoop::UpdateFrame() {
  FIELD_HOOK(runQueues)();
  FIELD_HOOK(setMessageWindowLayer)(1);
  std::string map;
  uint32_t entry = 0;
  const uint32_t code = FIELD_HOOK(takeSceneRequest)(&map, &entry);
  // Codes 0 to 2 name a field map; the others leave the last name in place.
  if (code <= 2) requestedMap = map;
  LoopPointer next;
  switch (code) {
    case 0:
      next = make_smart_ptr(new TBattleLoop(owner, map, entry));
      break;
    case 2:
      // The dungeon run is closed before the town loop is built, because that constructor already
      // loads the map and runs its scripts. Clearing the flag keeps it from being closed twice.
      if (BackFromDungeonFlag != 0) {
        GetFieldManager()->EndExtraRun();
        BackFromDungeonFlag = 0;
      }
      [[fallthrough]];
    case 1:
      next = make_smart_ptr(new TTownLoop(owner, map, entry));
      break;
    case 4:
      next = make_smart_ptr(new TTitleLoop(owner, false));
      break;
    case 5:
      next = make_smart_ptr(new TEndingLoop(owner));
      break;
    // Without a request it can serve, the loop stays on the stack and asks again next frame.
    default:
      return FrameEndPass;
  }
  owner->GetLoopStack().AddLoop(next);
  return HandOver;
}
