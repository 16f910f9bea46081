// Helpers of the shell tests: a scripted desktop in place for a scope, a fake
// installed game, and the pump of a modeless dialog.
#pragma once

#include <gtest/gtest.h>
#include <platform/codepage.h>
#include <platform/desktop.h>
#include <platform/paths.h>
#include <stdlib.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace shell_test {

class DesktopScope {
 public:
  explicit DesktopScope(std::shared_ptr<platform::Desktop> desktop) : previous_(platform::SetDesktop(desktop)) {}
  DesktopScope() : DesktopScope(platform::ScriptedDesktop::Make()) {}
  ~DesktopScope() { platform::SetDesktop(previous_); }
  DesktopScope(const DesktopScope&) = delete;
  DesktopScope& operator=(const DesktopScope&) = delete;

  platform::ScriptedDesktop& operator*() const {
    return static_cast<platform::ScriptedDesktop&>(*platform::CurrentDesktop());
  }
  platform::ScriptedDesktop* operator->() const { return &**this; }

 private:
  std::shared_ptr<platform::Desktop> previous_;
};

// The Windows path (code page 932) of a native path.
inline std::string Windows(const std::string& native) { return platform::WindowsPath(native); }

inline void MakeGame(const vorn_test::TempDir& dir, const std::string& relative) {
  dir.WriteFile(relative + "/tolvek.exe", "#!/bin/sh\n");
  dir.WriteFile(relative + "/setting.exe", "#!/bin/sh\n");
  std::filesystem::create_directories(dir.Path() / relative / "main");
}

// Sets an environment variable for a scope.
class EnvScope {
 public:
  EnvScope(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~EnvScope() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Transcript lines are UTF-8; expected lines are written as this source's
// literals (code page 932).
inline std::string Line(const std::string& cp932) { return platform::Utf8FromCp932(cp932); }

inline bool Contains(const std::vector<std::string>& lines, const std::string& cp932) {
  return std::find(lines.begin(), lines.end(), Line(cp932)) != lines.end();
}

// The transcript as one text, for failure messages.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

// Runs the thread's pump until the quit message; answers its code.
inline int RunPump(HWND dialog) {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace shell_test
