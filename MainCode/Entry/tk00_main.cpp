// The game's program entry. For now it checks that the outside configuration
// program has written the game's configuration; without it, the user is told,
// the configuration program is started, and the game ends.
#include <windows.h>

#include <string>

#include "Common/vornException.h"
#include "Common/vornInitializer.h"
#include "Common/vornModule.h"
#include "Thread/vornMessageBox.h"
#include "Thread/vornMutex.h"

using namespace vornSDK::Common;
using namespace vornSDK::Thread;

namespace {

const char* const NoticeCaption = "Tolvek 起動時のお知らせ";

// True when both configuration files exist in the current directory (the
// program folder). Otherwise starts the configuration program and answers
// false.
bool CheckConfiguration() {
  if (FileExists("input.ini") && FileExists("setting.ini")) return true;
  ShowMessageBox(nullptr, "起動設定ファイルが見つかりませんでした。\r\n環境設定アプリケーションを起動します。",
                 NoticeCaption, MB_ICONINFORMATION);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (StartProcess("..\\setting.exe", "", &startup, &process, nullptr, nullptr, false, 0, nullptr,
                   GetModuleDirectory())) {
    // The game does not wait for it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    ShowMessageBox(nullptr, "環境設定アプリケーションの実行に失敗しました。", NoticeCaption, MB_ICONERROR);
  }
  return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
  // The report retries itself as "unknown CatchHandler" when it fails.
  try {
    CInitializer initializer(instance, previousInstance, commandLine, showCommand);
    // One running copy per program path; the running copy comes to the front.
    CMutex singleInstance;
    if (!singleInstance.LockSingleInstance()) return 0;
    // Every relative name the game uses resolves against its own folder.
    SetCurrentDirectoryA(GetModuleDirectory().c_str());
    if (!CheckConfiguration()) return -1;
    return 0;
  } VORN_CATCH_REPORT(ShowMessageAndLog)
  return 0;
}
