// Win32 declarations: the kernel's clocks. Both run on the monotonic clock of the
// system; the millisecond count is 32-bit and wraps after about 49.7 days.
#pragma once

#include "base.h"

// Milliseconds since the clock's origin, modulo 2^32.
DWORD WINAPI GetTickCount();

// The high-resolution counter: ticks of 1 ns, never going back.
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);
