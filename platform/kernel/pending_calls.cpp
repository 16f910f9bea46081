// Calls declared but not finished yet: each says so in the log and fails.
#include <windows.h>
#include <tlhelp32.h>

#include <platform/fault_injection.h>
#include <platform/paths.h>
#include <platform/process.h>

#include <strings.h>

#include <cstdio>

#define VORN_PENDING(name)                                                    \
  do {                                                                        \
    std::fprintf(stderr, "platform: %s: not supported: not finished\n", name); \
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);                                 \
  } while (0)

HANDLE WINAPI CreateFileA(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) { VORN_PENDING("CreateFileA"); return INVALID_HANDLE_VALUE; }
BOOL WINAPI ReadFile(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED) { VORN_PENDING("ReadFile"); return FALSE; }
BOOL WINAPI WriteFile(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) { VORN_PENDING("WriteFile"); return FALSE; }
DWORD WINAPI SetFilePointer(HANDLE, LONG, PLONG, DWORD) { VORN_PENDING("SetFilePointer"); return INVALID_SET_FILE_POINTER; }
DWORD WINAPI GetFileSize(HANDLE, LPDWORD) { VORN_PENDING("GetFileSize"); return INVALID_FILE_SIZE; }
BOOL WINAPI FlushFileBuffers(HANDLE) { VORN_PENDING("FlushFileBuffers"); return FALSE; }
BOOL WINAPI SetEndOfFile(HANDLE) { VORN_PENDING("SetEndOfFile"); return FALSE; }
DWORD WINAPI GetFileAttributesA(LPCSTR) { VORN_PENDING("GetFileAttributesA"); return INVALID_FILE_ATTRIBUTES; }
BOOL WINAPI SetFileAttributesA(LPCSTR, DWORD) { VORN_PENDING("SetFileAttributesA"); return FALSE; }
HANDLE WINAPI FindFirstFileA(LPCSTR, LPWIN32_FIND_DATAA) { VORN_PENDING("FindFirstFileA"); return INVALID_HANDLE_VALUE; }
BOOL WINAPI FindNextFileA(HANDLE, LPWIN32_FIND_DATAA) { VORN_PENDING("FindNextFileA"); return FALSE; }
BOOL WINAPI FindClose(HANDLE) { VORN_PENDING("FindClose"); return FALSE; }
BOOL WINAPI CreateDirectoryA(LPCSTR, LPSECURITY_ATTRIBUTES) { VORN_PENDING("CreateDirectoryA"); return FALSE; }
BOOL WINAPI RemoveDirectoryA(LPCSTR) { VORN_PENDING("RemoveDirectoryA"); return FALSE; }
BOOL WINAPI DeleteFileA(LPCSTR) { VORN_PENDING("DeleteFileA"); return FALSE; }
BOOL WINAPI CopyFileA(LPCSTR, LPCSTR, BOOL) { VORN_PENDING("CopyFileA"); return FALSE; }
BOOL WINAPI MoveFileA(LPCSTR, LPCSTR) { VORN_PENDING("MoveFileA"); return FALSE; }
DWORD WINAPI GetCurrentDirectoryA(DWORD, LPSTR) { VORN_PENDING("GetCurrentDirectoryA"); return 0; }
BOOL WINAPI SetCurrentDirectoryA(LPCSTR) { VORN_PENDING("SetCurrentDirectoryA"); return FALSE; }
DWORD WINAPI GetFullPathNameA(LPCSTR, DWORD, LPSTR, LPSTR*) { VORN_PENDING("GetFullPathNameA"); return 0; }
DWORD WINAPI GetTempPathA(DWORD, LPSTR) { VORN_PENDING("GetTempPathA"); return 0; }

DWORD WINAPI GetModuleFileNameA(HMODULE, LPSTR, DWORD) { VORN_PENDING("GetModuleFileNameA"); return 0; }
HMODULE WINAPI GetModuleHandleA(LPCSTR) { VORN_PENDING("GetModuleHandleA"); return nullptr; }
HMODULE WINAPI LoadLibraryA(LPCSTR) { VORN_PENDING("LoadLibraryA"); return nullptr; }
HMODULE WINAPI LoadLibraryExA(LPCSTR, HANDLE, DWORD) { VORN_PENDING("LoadLibraryExA"); return nullptr; }
FARPROC WINAPI GetProcAddress(HMODULE, LPCSTR) { VORN_PENDING("GetProcAddress"); return nullptr; }
BOOL WINAPI FreeLibrary(HMODULE) { VORN_PENDING("FreeLibrary"); return FALSE; }
BOOL WINAPI CreateProcessA(LPCSTR, LPSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCSTR, LPSTARTUPINFOA, LPPROCESS_INFORMATION) { VORN_PENDING("CreateProcessA"); return FALSE; }
BOOL WINAPI GetExitCodeProcess(HANDLE, LPDWORD) { VORN_PENDING("GetExitCodeProcess"); return FALSE; }
DWORD WINAPI GetCurrentProcessId() { return 0; }
DWORD WINAPI FormatMessageA(DWORD, LPCVOID, DWORD, DWORD, LPSTR, DWORD, va_list*) { VORN_PENDING("FormatMessageA"); return 0; }
HLOCAL WINAPI LocalAlloc(UINT, SIZE_T) { VORN_PENDING("LocalAlloc"); return nullptr; }
HLOCAL WINAPI LocalFree(HLOCAL memory) { VORN_PENDING("LocalFree"); return memory; }
void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS) { VORN_PENDING("GlobalMemoryStatus"); }

HANDLE WINAPI CreateToolhelp32Snapshot(DWORD, DWORD) { VORN_PENDING("CreateToolhelp32Snapshot"); return INVALID_HANDLE_VALUE; }
BOOL WINAPI Process32First(HANDLE, LPPROCESSENTRY32) { VORN_PENDING("Process32First"); return FALSE; }
BOOL WINAPI Process32Next(HANDLE, LPPROCESSENTRY32) { VORN_PENDING("Process32Next"); return FALSE; }

void _splitpath(const char*, char* drive, char* dir, char* fname, char* ext) {
  VORN_PENDING("_splitpath");
  for (char* p : {drive, dir, fname, ext}) if (p) *p = '\0';
}
void _makepath(char* path, const char*, const char*, const char*, const char*) { VORN_PENDING("_makepath"); if (path) *path = '\0'; }
int _stricmp(const char* a, const char* b) { return strcasecmp(a, b); }
int _strnicmp(const char* a, const char* b, size_t count) { return strncasecmp(a, b, count); }

namespace platform {
std::unique_ptr<std::ostream> OpenOutputFileStream(const char*, bool) {
  VORN_PENDING("OpenOutputFileStream");
  auto stream = std::make_unique<std::ostream>(nullptr);
  stream->setstate(std::ios::badbit);
  return stream;
}
std::unique_ptr<std::istream> OpenInputFileStream(const char*, bool) {
  VORN_PENDING("OpenInputFileStream");
  auto stream = std::make_unique<std::istream>(nullptr);
  stream->setstate(std::ios::badbit);
  return stream;
}

std::optional<std::string> NativePath(const char*) { VORN_PENDING("NativePath"); return std::nullopt; }
std::string WindowsPath(std::string_view) { VORN_PENDING("WindowsPath"); return {}; }
bool SameNameIgnoringCase(std::string_view a, std::string_view b) { return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0; }
bool WildcardMatch(std::string_view, std::string_view) { VORN_PENDING("WildcardMatch"); return false; }

void FailNext(Fault, int, DWORD) {}
void ClearFault(Fault) {}
void ClearAllFaults() {}
bool ConsumeFault(Fault) { return false; }
}  // namespace platform
