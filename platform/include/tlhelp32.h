// Process snapshots: the running processes with their ids and program file
// names (code page 932). The functions are also reachable through
// GetProcAddress on "KERNEL32.DLL".
#pragma once

#include <windows.h>

#define TH32CS_SNAPHEAPLIST 0x00000001u
#define TH32CS_SNAPPROCESS 0x00000002u
#define TH32CS_SNAPTHREAD 0x00000004u
#define TH32CS_SNAPMODULE 0x00000008u

typedef struct tagPROCESSENTRY32 {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  CHAR szExeFile[MAX_PATH];
} PROCESSENTRY32, *PPROCESSENTRY32, *LPPROCESSENTRY32;

// Only TH32CS_SNAPPROCESS is offered; the process id argument is ignored for it.
// The snapshot is closed with CloseHandle.
HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// dwSize must be at least sizeof(PROCESSENTRY32). The last entry answers FALSE
// with ERROR_NO_MORE_FILES.
BOOL WINAPI Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry);
BOOL WINAPI Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry);

typedef HANDLE(WINAPI* PFN_CREATETOOLHELP32SNAPSHOT)(DWORD flags, DWORD processId);
typedef BOOL(WINAPI* PFN_PROCESS32FIRST)(HANDLE snapshot, LPPROCESSENTRY32 entry);
typedef BOOL(WINAPI* PFN_PROCESS32NEXT)(HANDLE snapshot, LPPROCESSENTRY32 entry);
