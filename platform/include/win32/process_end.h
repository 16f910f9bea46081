// Win32 declarations: the calling process's pseudo-handle, its immediate end,
// and environment variables. Apart from <windows.h>: few callers need them.
#pragma once

#include "base.h"

// The pseudo-handle of the calling process.
HANDLE WINAPI GetCurrentProcess();
// Only the calling process can be ended: at once, with no exit-time code run
// and nothing flushed (SIGKILL; the exit code is not kept). Another handle
// answers FALSE with ERROR_ACCESS_DENIED.
BOOL WINAPI TerminateProcess(HANDLE process, UINT exitCode);
// The variable's value, in code page 932, with its length; the size it needs
// (NUL included) when the buffer is too small; 0 with ERROR_ENVVAR_NOT_FOUND
// when it is not set.
DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
