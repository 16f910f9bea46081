#include "ScreenSmashStart.h"

#include "EventCommand/ScreenSmashStarter.h"
#include "Global/PartialNotice.h"

void InstallScreenSmashStarter() {
  SetScreenSmashStarter([] {
    LogPartialOnce("StartFrontLoopScreenSmash", "the field loops' scene draw is not built yet; the screen does not shatter");
  });
}
