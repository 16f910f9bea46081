// Calls declared but not finished yet: each says so in the log and fails.
#include <windows.h>
#include <tlhelp32.h>

#include <platform/fault_injection.h>
#include <platform/paths.h>
#include <platform/process.h>

#include <strings.h>

#include <cstdio>

// Gives a set of Win32 and C runtime calls their failure results, so that callers take their error
// paths. The macro writes the message and sets the last error but does not return, so each
// function adds the failure value that suits its type. GetCurrentProcessId returns 0 without a
// message, while _stricmp and _strnicmp do real comparisons.
#define VORN_PENDING(name)                                                    \
  do {                                                                        \
    std::fprintf(stderr, "platform: %s: not supported: not finished\n", name); \
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);                                 \
  } while (0)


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
// LocalFree reports failure by handing the handle back; a null result would mean the memory was
// freed.
HLOCAL WINAPI LocalFree(HLOCAL memory) { VORN_PENDING("LocalFree"); return memory; }
void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS) { VORN_PENDING("GlobalMemoryStatus"); }

// Failure is INVALID_HANDLE_VALUE for this call, so a caller's test against null would not notice
// it.
HANDLE WINAPI CreateToolhelp32Snapshot(DWORD, DWORD) { VORN_PENDING("CreateToolhelp32Snapshot"); return INVALID_HANDLE_VALUE; }
BOOL WINAPI Process32First(HANDLE, LPPROCESSENTRY32) { VORN_PENDING("Process32First"); return FALSE; }
BOOL WINAPI Process32Next(HANDLE, LPPROCESSENTRY32) { VORN_PENDING("Process32Next"); return FALSE; }

void _splitpath(const char*, char* drive, char* dir, char* fname, char* ext) {
  VORN_PENDING("_splitpath");
  // Callers get no error result, so the outputs become empty strings they can still read; a null
  // output is skipped.
  for (char* p : {drive, dir, fname, ext}) if (p) *p = '\0';
}
void _makepath(char* path, const char*, const char*, const char*, const char*) { VORN_PENDING("_makepath"); if (path) *path = '\0'; }
// Only the sign of the result has meaning, and letter case follows the C locale in force.
int _stricmp(const char* a, const char* b) { return strcasecmp(a, b); }
int _strnicmp(const char* a, const char* b, size_t count) { return strncasecmp(a, b, count); }

namespace platform {
std::unique_ptr<std::ostream> OpenOutputFileStream(const char*, bool) {
  VORN_PENDING("OpenOutputFileStream");
  // The pointer is never null: callers must test the stream's state. With no buffer behind it and
  // badbit set, every write fails.
  auto stream = std::make_unique<std::ostream>(nullptr);
  stream->setstate(std::ios::badbit);
  return stream;
}
std::unique_ptr<std::istream> OpenInputFileStream(const char*, bool) {
  VORN_PENDING("OpenInputFileStream");
  // As for output: a valid object in a failed state, so reads yield nothing.
  auto stream = std::make_unique<std::istream>(nullptr);
  stream->setstate(std::ios::badbit);
  return stream;
}


}  // namespace platform
