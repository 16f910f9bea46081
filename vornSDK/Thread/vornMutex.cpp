/*
 * Uses the existence of a named mutex, not its ownership, to tell whether another copy of the
 * program runs. LockSingleInstance creates the mutex; if the name was taken it has
 * FindRunningInstance walk the top-level windows, match each window's process to an executable
 * name through a snapshot, and activate the first match.
 */
#include "Thread/vornMutex.h"

#include <tlhelp32.h>

#include <cstring>

#include "Common/vornModule.h"
#include "Common/vornPath.h"

namespace vornSDK::Thread {

using namespace vornSDK::Common;

CMutex::~CMutex() { Close(); }

DWORD CMutex::Create(const std::string& name, bool initiallyOwned) {
  Close();
  SetHandle(CreateMutexA(nullptr, initiallyOwned ? TRUE : FALSE, name.c_str()));
  // The answer belongs to CreateMutexA, so nothing put between the two calls may change the
  // thread's last error.
  return GetLastError();
}

void CMutex::Close() {
  if (GetHandle() == nullptr) return;
  // Releasing fails without effect when this thread does not own the mutex, as after
  // LockSingleInstance, which creates it unowned; the result is ignored.
  Release();
  CSyncObject::Close();
}

BOOL CMutex::Release() { return ReleaseMutex(GetHandle()); }

bool CMutex::LockSingleInstance(const std::string& name) {
  const std::string mutexName = name.empty() ? MakeModuleObjectName() : name;
  if (Create(mutexName, false) != ERROR_ALREADY_EXISTS) return true;
  FindRunningInstance(GetModuleFileName());
  return false;
}

namespace {

// The program file name to look for and the snapshot functions.
struct InstanceFinder {
  std::string fileName;
  PFN_CREATETOOLHELP32SNAPSHOT createSnapshot = nullptr;
  PFN_PROCESS32FIRST firstProcess = nullptr;
  PFN_PROCESS32NEXT nextProcess = nullptr;
};

// The executable name of a process, from a fresh snapshot; false when the
// process is not listed.
bool ExecutableOf(const InstanceFinder& finder, DWORD processId, std::string& executable) {
  HANDLE snapshot = finder.createSnapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE || snapshot == nullptr) return false;
  PROCESSENTRY32 entry;
  std::memset(&entry, 0, sizeof entry);
  // Process32First fails unless dwSize holds the size of the structure beforehand.
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = finder.firstProcess(snapshot, &entry); more;
       more = finder.nextProcess(snapshot, &entry)) {
    if (entry.th32ProcessID == processId) {
      executable.assign(entry.szExeFile, strnlen(entry.szExeFile, MAX_PATH));
      found = true;
      break;
    }
  }
  CloseHandle(snapshot);
  return found;
}

BOOL CALLBACK ActivateIfSameProgram(HWND window, LPARAM parameter) {
  const auto& finder = *reinterpret_cast<const InstanceFinder*>(parameter);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  std::string executable;
  if (!ExecutableOf(finder, processId, executable)) return TRUE;
  if (GetFileName(executable) != finder.fileName) return TRUE;
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  // FALSE ends the enumeration at the first match and makes EnumWindows answer FALSE, so
  // FindRunningInstance answers false after it has activated a window.
  return FALSE;
}

template <class Function>
Function LookUp(HMODULE module, const char* name) {
  // Through the generic function type, which converts to any other.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

bool FindRunningInstance(const std::string& programPath) {
  InstanceFinder finder;
  HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
  finder.createSnapshot = LookUp<PFN_CREATETOOLHELP32SNAPSHOT>(kernel, "CreateToolhelp32Snapshot");
  finder.firstProcess = LookUp<PFN_PROCESS32FIRST>(kernel, "Process32First");
  finder.nextProcess = LookUp<PFN_PROCESS32NEXT>(kernel, "Process32Next");
  if (finder.createSnapshot == nullptr || finder.firstProcess == nullptr || finder.nextProcess == nullptr) {
    return true;
  }
  finder.fileName = GetFileName(programPath);
  // EnumWindows makes its callbacks before it returns, so the pointer to the local finder stays
  // valid throughout.
  return EnumWindows(ActivateIfSameProgram, reinterpret_cast<LPARAM>(&finder)) != FALSE;
}

}  // namespace vornSDK::Thread
