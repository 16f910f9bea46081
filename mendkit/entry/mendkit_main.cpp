// The installer program.
#include <windows.h>

#include "PatchMain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
  // RunInstaller's answer becomes the process exit code; nothing is added here.
  return mendkit::RunInstaller(instance, previousInstance, commandLine, showCommand);
}
