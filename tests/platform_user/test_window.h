// A window class whose procedure records every message, for the user-layer
// tests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace user_test {

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // The creation messages' CREATESTRUCTA lives only while they are handled.
  LPVOID createParams;
};

inline std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

inline LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LPVOID createParams = nullptr;
  if (message == WM_NCCREATE || message == WM_CREATE)
    createParams = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams;
  Log().push_back({window, message, wParam, lParam, createParams});
  return DefWindowProcA(window, message, wParam, lParam);
}

inline const char* RecordingClass() {
  static const char* name = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = 16;
    wc.lpszClassName = "UserTestRecording";
    RegisterClassExA(&wc);
    return "UserTestRecording";
  }();
  return name;
}

inline HWND MakeWindow(DWORD style = WS_OVERLAPPEDWINDOW, LPVOID param = nullptr) {
  return CreateWindowExA(0, RecordingClass(), "test", style, 10, 20, 300, 200, nullptr, nullptr, nullptr, param);
}

// The messages of one kind that a window received since the log was cleared.
inline std::vector<Seen> Received(HWND window, UINT message) {
  std::vector<Seen> out;
  for (const auto& seen : Log())
    if (seen.window == window && seen.message == message) out.push_back(seen);
  return out;
}

inline std::vector<UINT> MessagesOf(HWND window) {
  std::vector<UINT> out;
  for (const auto& seen : Log())
    if (seen.window == window) out.push_back(seen.message);
  return out;
}

// Works off everything queued for this thread.
inline void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace user_test
