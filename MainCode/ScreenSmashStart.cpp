#include "ScreenSmashStart.h"

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornGameWnd.h"
#include "Common/vornException.h"
#include "EventCommand/ScreenSmashStarter.h"
#include "Global/GameState.h"
#include "Global/PartialNotice.h"
#include "Loop/ScreenSmash.h"
#include "Loop/TTownLoop.h"
#include "VTL/function_callback.h"

namespace {

// The running loop's scene, drawn once into the capture, over black.
void StartOnTheFrontLoop() {
  if (MainWindow == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  vornSDK::AppFrame::CGameLoopStack& stack = MainWindow->GetLoopStack();
  TTownLoop* town = stack.IsEmpty() ? nullptr : dynamic_cast<TTownLoop*>(stack.Front().get());
  if (town == nullptr) {
    LogPartialOnce("StartFrontLoopScreenSmash", "only the town loop draws its scene for the shatter yet; nothing shatters");
    return;
  }
  StartScreenSmash(TSmashCallback(vornSDK::VTL::make_member_callback(town, &TTownLoop::DrawScene)), 0);
}

}  // namespace

void InstallScreenSmashStarter() { SetScreenSmashStarter(&StartOnTheFrontLoop); }
