// The installer's flow: find the appended archive, ask what to do, choose the
// game folder, write the archive into it and offer to start the game.
#pragma once

#include <windows.h>

namespace mendkit {

// Failures the user is to read are thrown as std::string; anything else passes.
void PatchMain();

// The program entry's work: one running copy per program file, the flow, and
// every failure shown in one box. Answers 0 on every path.
int RunInstaller(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

}  // namespace mendkit
