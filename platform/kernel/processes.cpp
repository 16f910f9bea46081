// Child processes: CreateProcessA over posix_spawn, and their end.
//
// The program named by the application name, or else by the first token of
// the command line, is a Windows path. What runs it is decided by its first
// bytes, not its name or execute bit: a "#!" line names its interpreter (so a
// script called setup.exe runs), a native program runs itself, other text runs
// through /bin/sh, and a Windows program cannot run here.
#include <windows.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <platform/codepage.h>
#include <platform/fault_injection.h>
#include <platform/paths.h>
#include <platform/process.h>
#include <win32/process_end.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "file_object.h"

extern char** environ;

namespace platform {

struct ChildProcess {
  pid_t pid = 0;
  std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

ProcessObject::ProcessObject(std::shared_ptr<ChildProcess> child, bool isThread)
    : child_(std::move(child)), isThread_(isThread) {}

const char* ProcessObject::TypeName() const { return isThread_ ? "thread" : "process"; }

DWORD ProcessObject::ExitCode() const { return child_->exitCode.load(); }

pid_t ProcessObject::ProcessId() const { return child_->pid; }

}  // namespace platform

namespace {

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The program token: up to the first blank, or between quotes; backslashes are
// path separators here, never escapes.
std::string ProgramToken(const char* line, const char** rest) {
  const char* p = line;
  while (IsBlank(*p)) ++p;
  std::string token;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') token += *p++;
    if (*p == '"') ++p;
  } else {
    while (*p && !IsBlank(*p)) token += *p++;
  }
  *rest = p;
  return token;
}

// The arguments after the program token, by the C runtime's rules: blanks
// separate outside quotes; 2n backslashes before a quote give n and the quote
// toggles quoting, 2n+1 give n and a literal quote; "" inside quotes is a quote.
std::vector<std::string> SplitArguments(const char* p) {
  std::vector<std::string> out;
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (!*p) break;
    std::string argument;
    bool quoted = false;
    while (*p && (quoted || !IsBlank(*p))) {
      if (*p == '\\') {
        size_t slashes = 0;
        while (*p == '\\') {
          ++slashes;
          ++p;
        }
        if (*p == '"') {
          argument.append(slashes / 2, '\\');
          if (slashes % 2) {
            argument += '"';
            ++p;
          }
        } else {
          argument.append(slashes, '\\');
        }
      } else if (*p == '"') {
        if (quoted && p[1] == '"') {
          argument += '"';
          p += 2;
        } else {
          quoted = !quoted;
          ++p;
        }
      } else {
        argument += *p++;
      }
    }
    out.push_back(argument);
  }
  return out;
}

bool IsRegularFile(const std::string& native) {
  struct stat info;
  return stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HasExtension(const std::string& windowsName) {
  const size_t cut = windowsName.find_last_of("\\/");
  const size_t dot = windowsName.rfind('.');
  return dot != std::string::npos && (cut == std::string::npos || dot > cut);
}

// Finds the program as Windows does: a name with a folder part from the current
// directory; a bare name in the program's own folder, the current directory and
// then PATH; ".exe" tried after the name as written when it has no extension.
bool FindProgram(const std::string& windowsName, bool searched, std::string* native) {
  std::vector<std::string> names{windowsName};
  if (!HasExtension(windowsName)) names.push_back(windowsName + ".exe");
  const bool bare = windowsName.find_first_of("\\/:") == std::string::npos;
  for (const auto& name : names) {
    if (!searched || !bare) {
      const auto path = platform::NativePath(name.c_str());
      if (path && IsRegularFile(*path)) {
        *native = *path;
        return true;
      }
      continue;
    }
    std::vector<std::string> folders;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
      std::string own(self, static_cast<size_t>(n));
      folders.push_back(own.substr(0, own.rfind('/')));
    }
    folders.push_back(".");
    if (const char* path = std::getenv("PATH")) {
      std::string list = path;
      size_t start = 0;
      while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        folders.push_back(end > start ? list.substr(start, end - start) : ".");
        start = end + 1;
      }
    }
    for (const auto& folder : folders) {
      const std::string windowsPath = platform::WindowsPath(folder) + "\\" + name;
      const auto candidate = platform::NativePath(windowsPath.c_str());
      if (candidate && IsRegularFile(*candidate)) {
        *native = *candidate;
        return true;
      }
    }
  }
  return false;
}

// The command that runs the program file: its interpreter for a "#!" script,
// itself when native, /bin/sh for other text. Fails for Windows programs.
bool Runner(const std::string& program, std::vector<std::string>* prefix, std::string* file) {
  const int fd = open(program.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(platform::ErrorForPath(errno, program));
  char head[256];
  const ssize_t n = read(fd, head, sizeof head - 1);
  close(fd);
  const std::string start(head, n > 0 ? static_cast<size_t>(n) : 0);
  if (start.rfind("#!", 0) == 0) {
    std::string line = start.substr(2, start.find('\n') == std::string::npos ? std::string::npos : start.find('\n') - 2);
    while (!line.empty() && (line.back() == '\r' || IsBlank(line.back()))) line.pop_back();
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t j = i;
    while (j < line.size() && !IsBlank(line[j])) ++j;
    if (j == i) return Fail(ERROR_BAD_EXE_FORMAT);
    *file = line.substr(i, j - i);
    prefix->push_back(*file);
    while (j < line.size() && IsBlank(line[j])) ++j;
    if (j < line.size()) prefix->push_back(line.substr(j));  // one argument, as the kernel does
    prefix->push_back(program);
    return true;
  }
  if (start.rfind("\x7f" "ELF", 0) == 0) {
    if (access(program.c_str(), X_OK) != 0) return Fail(ERROR_ACCESS_DENIED);
    *file = program;
    prefix->push_back(program);
    return true;
  }
  if (start.rfind("MZ", 0) == 0 || start.find('\0') != std::string::npos) return Fail(ERROR_BAD_EXE_FORMAT);
  *file = "/bin/sh";
  prefix->push_back("sh");
  prefix->push_back(program);
  return true;
}

std::vector<std::string> EnvironmentFrom(const char* block) {
  std::vector<std::string> out;
  if (!block) {
    for (char** p = environ; *p; ++p) out.emplace_back(*p);
    return out;
  }
  for (const char* p = block; *p; p += std::strlen(p) + 1) out.push_back(platform::Utf8FromCp932(p));
  return out;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

BOOL WINAPI CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                           LPSECURITY_ATTRIBUTES, BOOL, DWORD creationFlags, LPVOID environment,
                           LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                           LPPROCESS_INFORMATION processInformation) {
  if ((!applicationName && !commandLine) || !startupInfo || !processInformation) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (creationFlags & (CREATE_SUSPENDED | DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS)) {
    std::fprintf(stderr, "platform: CreateProcessA: not supported: creation flags 0x%x\n",
                 static_cast<unsigned>(creationFlags));
    return Fail(ERROR_NOT_SUPPORTED);
  }
  if (platform::ConsumeFault(platform::Fault::ProcessStart)) return FALSE;

  // The child's argument list: the command line's tokens (its first names the
  // program by convention), or the application name alone.
  std::vector<std::string> arguments;
  std::string programName;
  if (commandLine) {
    const char* rest = nullptr;
    const std::string token = ProgramToken(commandLine, &rest);
    arguments.push_back(platform::Utf8FromCp932(token));
    for (const auto& argument : SplitArguments(rest)) arguments.push_back(platform::Utf8FromCp932(argument));
    programName = applicationName ? applicationName : token;
  } else {
    programName = applicationName;
    arguments.push_back(platform::Utf8FromCp932(programName));
  }
  if (programName.empty()) return Fail(ERROR_FILE_NOT_FOUND);
  std::string program;
  if (!FindProgram(programName, applicationName == nullptr, &program)) {
    const auto native = platform::NativePath(programName.c_str());
    if (!native) return FALSE;
    return Fail(platform::ErrorForPath(ENOENT, *native));
  }
  std::vector<std::string> command;
  std::string file;
  if (!Runner(program, &command, &file)) return FALSE;
  command.insert(command.end(), arguments.begin() + 1, arguments.end());

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  struct Cleanup {
    posix_spawn_file_actions_t* actions;
    ~Cleanup() { posix_spawn_file_actions_destroy(actions); }
  } cleanup{&actions};
  if (currentDirectory) {
    const auto folder = platform::NativePath(currentDirectory);
    if (!folder) return FALSE;
    struct stat info;
    if (stat(folder->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Fail(ERROR_DIRECTORY);
    posix_spawn_file_actions_addchdir_np(&actions, folder->c_str());
  }
  std::vector<std::shared_ptr<platform::FileObject>> keptFiles;  // open until the spawn is done
  if (startupInfo->dwFlags & STARTF_USESTDHANDLES) {
    const HANDLE handles[3] = {startupInfo->hStdInput, startupInfo->hStdOutput, startupInfo->hStdError};
    for (int target = 0; target < 3; ++target) {
      if (!handles[target] || handles[target] == INVALID_HANDLE_VALUE) continue;
      auto object = std::dynamic_pointer_cast<platform::FileObject>(platform::LookupHandle(handles[target]));
      if (!object) {
        std::fprintf(stderr, "platform: CreateProcessA: not supported: standard handle of type %s\n",
                     platform::LookupHandle(handles[target]) ? platform::LookupHandle(handles[target])->TypeName() : "unknown");
        continue;
      }
      posix_spawn_file_actions_adddup2(&actions, object->Fd(), target);
      keptFiles.push_back(std::move(object));
    }
  }

  std::vector<std::string> environmentTexts = EnvironmentFrom(static_cast<const char*>(environment));
  std::vector<char*> argv = Pointers(command);
  std::vector<char*> envp = Pointers(environmentTexts);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), envp.data());
  if (err != 0) {
    return Fail(err == ENOENT ? ERROR_FILE_NOT_FOUND : err == ENOEXEC ? ERROR_BAD_EXE_FORMAT : platform::Win32ErrorFromErrno(err));
  }

  auto child = std::make_shared<platform::ChildProcess>();
  child->pid = pid;
  auto process = std::make_shared<platform::ProcessObject>(child, false);
  auto thread = std::make_shared<platform::ProcessObject>(child, true);
  // One reaper per child: it alone collects the child's status and signals
  // both handles.
  std::thread([child, process, thread] {
    int status = 0;
    pid_t result;
    do {
      result = waitpid(child->pid, &status, 0);
    } while (result < 0 && errno == EINTR);
    DWORD code = 0;
    if (result == child->pid) {
      code = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                               : WIFSIGNALED(status) ? 128u + static_cast<DWORD>(WTERMSIG(status)) : 0u;
    }
    child->exitCode.store(code);
    // The thread first: whoever saw the process end finds its thread ended too.
    thread->Complete();
    process->Complete();
  }).detach();

  processInformation->hProcess = platform::RegisterHandle(process);
  processInformation->hThread = platform::RegisterHandle(thread);
  processInformation->dwProcessId = static_cast<DWORD>(pid);
  processInformation->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}

BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  if (process == reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1))) {  // the calling process
    if (exitCode) *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  const auto object = platform::LookupHandleAs<platform::ProcessObject>(process);
  if (!object || object->IsThread()) return Fail(ERROR_INVALID_HANDLE);
  if (!exitCode) return Fail(ERROR_INVALID_PARAMETER);
  *exitCode = object->ExitCode();
  return TRUE;
}

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE WINAPI GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

BOOL WINAPI TerminateProcess(HANDLE process, UINT) {
  if (process != GetCurrentProcess()) return Fail(ERROR_ACCESS_DENIED);
  kill(getpid(), SIGKILL);
  for (;;) pause();
}

DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  const char* value = name != nullptr ? std::getenv(platform::Utf8FromCp932(name).c_str()) : nullptr;
  if (value == nullptr) {
    Fail(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  const std::string text = platform::Cp932FromUtf8(value);
  if (buffer == nullptr || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}
