// Win32 declarations: kernel_sync (filled in as the system needs them).
#pragma once

#include "base.h"

BOOL WINAPI CloseHandle(HANDLE handle);
