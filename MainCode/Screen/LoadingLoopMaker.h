// The loading loop that the opening and the title's load start behind
// themselves once their scene request is queued. It builds the title and the
// ending in turn, so it stands above the screens: the game's seams name
// how it is made before the first screen runs, and the screens ask for it here.
#pragma once

#include "AppFrame/vornGameLoopStack.h"

namespace vornSDK::AppFrame {
class CGameWnd;
}

using LoadingLoopMaker = vornSDK::AppFrame::LoopPointer (*)(vornSDK::AppFrame::CGameWnd* owner);

void SetLoadingLoopMaker(LoadingLoopMaker maker);
// A new loading loop for the owner; CException when no maker was named.
vornSDK::AppFrame::LoopPointer MakeLoadingLoop(vornSDK::AppFrame::CGameWnd* owner);
