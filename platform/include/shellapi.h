// The shell's opener: ShellExecuteA hands a file or an address to the
// desktop's default application (xdg-open on a Linux desktop), started as a
// program of its own with the target as one argument, never through a shell.
#pragma once

#include <windows.h>

// Errors answered by ShellExecuteA (success is any value above 32).
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

// The verb is null, "" or "open" (other verbs answer SE_ERR_NOASSOC). The file
// is an address ("scheme:...") or a Windows path, relative ones taken from the
// folder when one is given. Parameters cannot reach the opener and are
// dropped (said in the log).
HINSTANCE WINAPI ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                               INT show);
#define ShellExecute ShellExecuteA
