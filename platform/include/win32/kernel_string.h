// Win32 declarations: kernel_string (filled in as the system needs them).
#pragma once

#include "base.h"

// ---- Code page conversion ----------------------------------------------------
// The system's ANSI and OEM code pages are 932. Implemented in platform_shell.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008

#ifndef ERROR_NO_UNICODE_TRANSLATION
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif

// Length -1: the text runs to its NUL, which is converted too. Buffer size 0:
// answers the count needed. Answers 0 with the last error set for a code page
// other than 932 or UTF-8 (ERROR_INVALID_PARAMETER), a buffer that is too small
// (ERROR_INSUFFICIENT_BUFFER) or, with MB_ERR_INVALID_CHARS, an invalid
// sequence (ERROR_NO_UNICODE_TRANSLATION); otherwise invalid sequences become '?'.
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int wideCount);
int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int length, LPSTR text, int count,
                               LPCSTR defaultChar, LPBOOL usedDefault);
