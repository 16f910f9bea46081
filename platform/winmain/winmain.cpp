/*
 * Adapts a standard main to a WinMain program: arguments are stored first, and WinMain's result
 * becomes the exit code.
 */
#include <windows.h>

#include <platform/interrupt.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

int main(int argc, char** argv) {
  platform::SetProgramArguments(argc, argv);
  platform::CloseWindowsOnInterrupt();
  return WinMain(platform::MainInstance(), nullptr, platform::CommandLineTail(), SW_SHOWDEFAULT);
}
