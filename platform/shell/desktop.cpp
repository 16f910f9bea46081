// The desktop in use, ShellExecuteA, and the opener program.
#include <platform/codepage.h>
#include <platform/desktop.h>
#include <platform/paths.h>

#include <shellapi.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "shell_internal.h"

// Chooses the desktop that shows dialogs and opens files, and starts an external program for the
// latter. ShellExecuteA packs its arguments into a request for the current desktop, which is made
// on first use or set by SetDesktop. Either way Install points the dialog and message box backends
// at it. OpenWithOpener turns a request into an address or an existing native path, and RunOpener
// spawns the opener without waiting for it. The desktop and the opener's name share one lock.
extern char** environ;

namespace platform {
namespace {

// The mutex is recursive because desktops are made and installed while it is held, and code called
// from there may ask for the current desktop again on the same thread.
struct Desktops {
  std::recursive_mutex mutex;
  std::shared_ptr<Desktop> current;
  // These two flags record what Install has set, so that it resets only backends it put there
  // itself.
  bool dialogsInstalled = false;
  bool boxesInstalled = false;
  std::string opener = "xdg-open";
};

Desktops& GetDesktops() {
  // Allocated once and not destroyed, so it can still be used while static objects are torn down
  // at exit.
  static Desktops* desktops = new Desktops;
  return *desktops;
}

void Install(Desktops& desktops, const std::shared_ptr<Desktop>& desktop) {
  if (desktop) {
    SetDialogBackend(0, desktop->Dialogs());
    desktops.dialogsInstalled = true;
    // A desktop without message boxes falls through to the reset below, so the boxes of the
    // desktop before it do not stay installed.
    if (auto boxes = desktop->MessageBoxes()) {
      SetMessageBoxBackend(boxes);
      desktops.boxesInstalled = true;
      return;
    }
  } else if (desktops.dialogsInstalled) {
    SetDialogBackend(0, nullptr);
    desktops.dialogsInstalled = false;
  }
  if (desktops.boxesInstalled) {
    SetMessageBoxBackend(nullptr);
    desktops.boxesInstalled = false;
  }
}

bool IsAddress(const std::string& file) {
  // "scheme:" with a scheme of two or more characters; "C:" is a drive.
  const size_t colon = file.find(':');
  // A colon at position 0 or 1 is no scheme: "C:\a.txt" has it at 1 and is a path, while "http:"
  // has it at 4.
  if (colon == std::string::npos || colon < 2) return false;
  if (!((file[0] >= 'a' && file[0] <= 'z') || (file[0] >= 'A' && file[0] <= 'Z'))) return false;
  for (size_t i = 1; i < colon; ++i) {
    const char c = file[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
          c == '.'))
      return false;
  }
  return true;
}

// A drive prefix counts as absolute even without a slash after it, so "C:a.txt" is not joined to
// the request's directory.
bool IsAbsoluteWindowsPath(const std::string& path) {
  return (!path.empty() && (path[0] == '\\' || path[0] == '/')) || (path.size() >= 2 && path[1] == ':');
}

}  // namespace

std::shared_ptr<Desktop> MakeLogDesktop() {
  ScriptedDesktop::Options options;
  options.answerMessageBoxes = false;
  options.openAnswer = SE_ERR_NOASSOC;
  options.echoToStderr = true;
  options.name = "log";
  return ScriptedDesktop::Make(options);
}

// The VORN_DIALOG_BACKEND variable decides first: "scripted" and "log" return at once, and "gtk"
// tries GTK even without a display. Unset or unknown values use GTK if a display is set. If GTK
// gives no desktop, the log desktop is used, so the function has a fallback in each case.
std::shared_ptr<Desktop> MakeDefaultDesktop() {
  const char* choice = std::getenv("VORN_DIALOG_BACKEND");
  const std::string name = choice ? choice : "";
  if (name == "scripted") {
    ScriptedDesktop::Options options;
    if (const char* file = std::getenv("VORN_DIALOG_TRANSCRIPT")) options.transcriptFile = file;
    auto desktop = ScriptedDesktop::Make(options);
    if (const char* answers = std::getenv("VORN_DIALOG_ANSWERS"); answers && !desktop->QueueAnswers(answers))
      shell::LogNotSupported("VORN_DIALOG_ANSWERS", std::string("answers \"") + answers + "\"");
    return desktop;
  }
  if (name == "log") return MakeLogDesktop();
  if (!name.empty() && name != "gtk") shell::LogNotSupported("VORN_DIALOG_BACKEND", "backend " + name);
  // A variable that is set but empty counts as no display.
  const bool display = (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) ||
                       (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
  if (name == "gtk" || display) {
    if (auto desktop = MakeGtkDesktop()) return desktop;
  }
  return MakeLogDesktop();
}

std::shared_ptr<Desktop> CurrentDesktop() {
  Desktops& desktops = GetDesktops();
  std::lock_guard<std::recursive_mutex> lock(desktops.mutex);
  if (!desktops.current) {
    desktops.current = MakeDefaultDesktop();
    Install(desktops, desktops.current);
  }
  return desktops.current;
}

// Returns the desktop that was in use, so the caller can put it back later. Passing null removes
// the installed backends, and the next CurrentDesktop call makes a default one.
std::shared_ptr<Desktop> SetDesktop(std::shared_ptr<Desktop> desktop) {
  Desktops& desktops = GetDesktops();
  std::lock_guard<std::recursive_mutex> lock(desktops.mutex);
  auto previous = std::move(desktops.current);
  desktops.current = std::move(desktop);
  Install(desktops, desktops.current);
  return previous;
}

void SetOpenerProgram(std::string program) {
  Desktops& desktops = GetDesktops();
  std::lock_guard<std::recursive_mutex> lock(desktops.mutex);
  desktops.opener = program.empty() ? "xdg-open" : std::move(program);
}

INT_PTR RunOpener(const std::string& target) {
  std::string program;
  {
    Desktops& desktops = GetDesktops();
    std::lock_guard<std::recursive_mutex> lock(desktops.mutex);
    program = desktops.opener;
  }
  std::string argument = target;
  // argv needs writable strings, hence the local copies. No shell is involved, so blanks and
  // quotes in the target reach the opener unchanged as one argument.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // A name with a slash is run as that path; a bare name such as "xdg-open" is searched for in
  // PATH.
  const int error = program.find('/') != std::string::npos
                        ? posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ)
                        : posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    shell::LogNotSupported("ShellExecuteA", "the opener " + program + " cannot start (" + std::strerror(error) + ")");
    return SE_ERR_NOASSOC;
  }
  // A detached thread waits for the child, so it does not remain a zombie and the caller is not
  // blocked. The opener's exit status is not looked at.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  // ShellExecute callers take values above 32 as success; the SE_ERR codes returned elsewhere lie
  // below that.
  return 42;
}

namespace shell {

INT_PTR OpenWithOpener(const ShellOpenRequest& request) {
  if (!request.parameters.empty()) LogNotSupported("ShellExecuteA", "parameters for the opener (dropped)");
  // An address goes to the opener as it is, apart from the change to UTF-8; it is not joined to a
  // directory or checked for existence.
  if (IsAddress(request.file)) return RunOpener(Utf8FromCp932(request.file));
  std::string path = request.file;
  if (!IsAbsoluteWindowsPath(path) && !request.directory.empty()) {
    path = request.directory;
    // Adds a separator only where the directory lacks one: "C:\data" and "a.txt" give
    // "C:\data\a.txt".
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    path += request.file;
  }
  auto native = NativePath(path.c_str());
  struct stat info {};
  // The target must exist before the opener starts, because the opener's own failure would not
  // reach the caller.
  if (!native || stat(native->c_str(), &info) != 0) return SE_ERR_FNF;
  // A target that reads like an option stays a path.
  std::string target = *native;
  if (!target.empty() && target[0] == '-') target = "./" + target;
  return RunOpener(target);
}

void EnsureDesktop() { CurrentDesktop(); }

}  // namespace shell
}  // namespace platform

HINSTANCE WINAPI ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show) {
  auto answer = [](INT_PTR value) { return reinterpret_cast<HINSTANCE>(value); };
  if (!file || !*file) return answer(SE_ERR_FNF);
  const std::string action = verb ? verb : "";
  // A null or empty verb means the default action and is treated like "open"; other verbs are
  // logged and refused.
  if (!action.empty() && !platform::SameNameIgnoringCase(action, "open")) {
    platform::shell::LogNotSupported("ShellExecuteA", "verb " + platform::Utf8FromCp932(action));
    return answer(SE_ERR_NOASSOC);
  }
  platform::ShellOpenRequest request;
  request.verb = action;
  request.file = file;
  request.parameters = parameters ? parameters : "";
  request.directory = directory ? directory : "";
  request.show = show;
  return answer(platform::CurrentDesktop()->Open(request));
}
