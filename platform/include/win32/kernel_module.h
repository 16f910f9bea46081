// Win32 declarations: modules, the program's own file and command line,
// processes, system message texts and memory status.
#pragma once

#include "base.h"

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

namespace platform {
// Called once by the program entry (and by test mains) with main()'s arguments.
// The arguments arrive in the locale's encoding (UTF-8) and are kept as code
// page 932 texts.
void SetProgramArguments(int argc, char** argv);
// The instance handle of the program's own module.
HINSTANCE MainInstance();
// The command line after the program name, as WinMain receives it.
LPSTR CommandLineTail();
}  // namespace platform

LPSTR WINAPI GetCommandLineA();
