// The game's program entry: one running copy per program path, the program
// folder as the current directory, then the application object's run. What
// escapes it is shown in one message box and logged. A run that ended in a
// failure's box ends the program with ExitAfterFailure, so that the start
// program and a shell script can tell it from a quit.
#include <windows.h>

#include "Common/vornException.h"
#include "Common/vornInitializer.h"
#include "Common/vornModule.h"
#include "TMainClass.h"
#include "Thread/vornMessageBox.h"
#include "Thread/vornMutex.h"
#include "Window/vornWndBase.h"

using namespace vornSDK::Common;
using namespace vornSDK::Thread;

namespace {
constexpr int ExitAfterFailure = 1;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
  // The report retries itself as "unknown CatchHandler" when it fails.
  try {
    CInitializer initializer(instance, previousInstance, commandLine, showCommand);
    // The running copy comes to the front; this one ends without a word.
    CMutex singleInstance;
    if (!singleInstance.LockSingleInstance()) return 0;
    // Every relative name the game uses resolves against its own folder.
    SetCurrentDirectoryA(GetModuleDirectory().c_str());
    TMainClass game;
    // -1 when the configuration is missing, else the quit message's code.
    const int32_t code = game.Run(vornSDK::Window::CWndBase::GamePump);
    return game.RunFailed() ? ExitAfterFailure : code;
  } VORN_CATCH_REPORT(ShowMessageAndLog)
  return ExitAfterFailure;
}
