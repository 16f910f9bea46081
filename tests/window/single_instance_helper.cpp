// A program that allows one running copy: the first copy shows a window,
// minimises it and waits until another copy brings it to the front; a second
// copy ends at once. Exit codes: 0 raised (or ran, with --exit), 3 another
// copy runs, 4 never raised.
#include "Common/vornInitializer.h"
#include "Thread/vornMutex.h"

#include <platform/user_testing.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "support/wait.h"

int main(int argc, char** argv) {
  platform::SetProgramArguments(argc, argv);
  platform::testing::SelectWindowBackend("headless");
  vornSDK::Common::CInitializer initializer(platform::MainInstance(), nullptr, platform::CommandLineTail(), SW_SHOW);
  vornSDK::Thread::CMutex mutex;
  if (!mutex.LockSingleInstance()) return 3;
  if (argc > 1 && std::string(argv[1]) == "--exit") return 0;

  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "SingleInstanceHelper";
  RegisterClassExA(&wc);
  HWND window = CreateWindowExA(0, "SingleInstanceHelper", "helper", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                100, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(window, SW_MINIMIZE);
  std::printf("ready\n");
  std::fflush(stdout);
  const bool raised = vorn_test::WaitUntil([&] {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return !IsIconic(window) && GetForegroundWindow() == window;
  });
  return raised ? 0 : 4;
}
