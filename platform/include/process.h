// C runtime thread start.
#pragma once

#include <windows.h>

typedef unsigned(__stdcall* _beginthreadex_proc_type)(void*);

// Starts a thread running start(argument) and answers its handle (close it with
// CloseHandle), or 0 with errno set. initFlags may hold CREATE_SUSPENDED; the
// stack size is a minimum (0: the default). The thread's id is stored in
// *threadId when given.
uintptr_t _beginthreadex(void* security, unsigned stackSize, _beginthreadex_proc_type start,
                         void* argument, unsigned initFlags, unsigned* threadId);
// Ends the calling thread (started by _beginthreadex) with the exit code.
[[noreturn]] void _endthreadex(unsigned exitCode);
