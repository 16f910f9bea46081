// The x87 floating-point control word of the calling thread. On x86 and x86-64
// these are the real instructions (fnstcw, fldcw, fnclex, fninit); elsewhere a
// per-thread recorded word stands in (0x037F after initialisation).
#pragma once

#include <windows.h>

namespace platform {

WORD FpuGetControlWord();
void FpuSetControlWord(WORD word);
// Clears pending floating-point exceptions.
void FpuClearExceptions();
// Re-initialises the unit: control word 0x037F, empty register stack.
void FpuInitialize();

}  // namespace platform
