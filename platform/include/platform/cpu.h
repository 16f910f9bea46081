// The processor's identification instruction and time-stamp counter, through
// the compiler's intrinsics. On processors without them the answers say so:
// CpuidAvailable is false, Cpuid fills zeros, and the counter falls back to the
// monotonic clock in nanoseconds.
#pragma once

#include <cstdint>

namespace platform {

struct CpuidRegisters {
  uint32_t eax = 0;
  uint32_t ebx = 0;
  uint32_t ecx = 0;
  uint32_t edx = 0;
};

// True when the identification instruction exists (always on x86-64; on 32-bit
// x86 when the ID bit of the flags register can be toggled).
bool CpuidAvailable();

// The registers of the identification instruction for a leaf (sub-leaf 0),
// zeros when it does not exist.
CpuidRegisters Cpuid(uint32_t leaf);

// The time-stamp counter.
uint64_t ReadTimeStampCounter();

// Test seam: pretends the processor has no identification instruction (and so
// no time-stamp counter), so the fallbacks run on any machine. Affects only
// what is probed after the call.
void SetCpuidHiddenForTests(bool hidden);

}  // namespace platform
