/*
 * Finds the loop at the front of the main window's stack and starts the shatter with that loop's
 * own DrawScene as the callback. Installing stores just the function's address, so the loop is
 * looked up afresh at each start and the installer may run while the stack is still empty.
 */
#include "ScreenSmashStart.h"

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornGameWnd.h"
#include "Common/vornException.h"
#include "EventCommand/ScreenSmashStarter.h"
#include "Global/GameState.h"
#include "Common/vornLog.h"
#include "Loop/ScreenSmash.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "VTL/function_callback.h"

namespace {

// The running loop's scene, drawn once into the capture, over black.
void StartOnTheFrontLoop() {
  if (MainWindow == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  vornSDK::AppFrame::CGameLoopStack& stack = MainWindow->GetLoopStack();
  // On an empty stack the null pointer fails both casts, and the start ends in the log line.
  vornSDK::AppFrame::CGameLoop* front = stack.IsEmpty() ? nullptr : stack.Front().get();
  if (auto* dungeon = dynamic_cast<TBattleLoop*>(front)) {
    StartScreenSmash(TSmashCallback(vornSDK::VTL::make_member_callback(dungeon, &TBattleLoop::DrawScene)), 0);
  } else if (auto* town = dynamic_cast<TTownLoop*>(front)) {
    StartScreenSmash(TSmashCallback(vornSDK::VTL::make_member_callback(town, &TTownLoop::DrawScene)), 0);
  } else {
    vornSDK::Common::WriteLogLine("StartFrontLoopScreenSmash: the front loop is no field loop; nothing shatters");
  }
}

}  // namespace

void InstallScreenSmashStarter() { SetScreenSmashStarter(&StartOnTheFrontLoop); }
