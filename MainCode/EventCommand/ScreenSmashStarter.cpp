/*
 * Keeps one function pointer and forwards each shatter request to it; a later installation
 * replaces the earlier, and a null one makes the next request throw.
 */
#include "EventCommand/ScreenSmashStarter.h"

#include "Common/vornException.h"

namespace {
ScreenSmashStarter screenSmashStarter = nullptr;
}

void SetScreenSmashStarter(ScreenSmashStarter starter) { screenSmashStarter = starter; }

void StartFrontLoopScreenSmash() {
  if (screenSmashStarter == nullptr) {
    throw vornSDK::Common::CNullPointerException("StartFrontLoopScreenSmash: no screen shatter starter was installed",
                                                 __FILE__, __LINE__);
  }
  screenSmashStarter();
}
