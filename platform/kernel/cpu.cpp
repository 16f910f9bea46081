// Processor identification and the time-stamp counter.
#include <platform/clock.h>
#include <platform/cpu.h>

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define VORN_HAVE_X86 1
#endif

namespace platform {
namespace {

std::atomic<bool> g_hidden{false};

#if defined(VORN_HAVE_X86) && defined(__i386__)
// Tests whether bit 21 of EFLAGS, the ID flag, can be changed, which is how a 32-bit processor
// shows that it has CPUID. Flags are pushed twice: one copy is flipped, loaded and read back, the
// other is restored by the last popfl.
bool FlagsIdBitToggles() {
  uint32_t before = 0;
  uint32_t after = 0;
  __asm__ volatile(
      "pushfl\n\t"
      "pushfl\n\t"
      "popl %0\n\t"
      "movl %0, %1\n\t"
      "xorl $0x200000, %1\n\t"
      "pushl %1\n\t"
      "popfl\n\t"
      "pushfl\n\t"
      "popl %1\n\t"
      "popfl"
      : "=&r"(before), "=&r"(after)
      :
      : "cc");
  return ((before ^ after) & 0x200000u) != 0;
}
#endif

}  // namespace

bool CpuidAvailable() {
  if (g_hidden.load(std::memory_order_relaxed)) return false;
#if defined(VORN_HAVE_X86) && defined(__x86_64__)
  // CPUID is part of the x86-64 architecture, so no probe is needed.
  return true;
#elif defined(VORN_HAVE_X86)
  return FlagsIdBitToggles();
#else
  return false;
#endif
}

CpuidRegisters Cpuid(uint32_t leaf) {
  CpuidRegisters regs;
#if defined(VORN_HAVE_X86)
  // Subleaf 0 is always asked for. When CPUID is absent or hidden, the registers go back as
  // CpuidRegisters constructs them.
  if (CpuidAvailable()) __cpuid_count(leaf, 0, regs.eax, regs.ebx, regs.ecx, regs.edx);
#else
  (void)leaf;
#endif
  return regs;
}

// Counts processor ticks on x86 and nanoseconds elsewhere, so the unit depends on the build.
// Hiding CPUID does not affect it.
uint64_t ReadTimeStampCounter() {
#if defined(VORN_HAVE_X86)
  return __rdtsc();
#else
  return MonotonicNanoseconds();
#endif
}

void SetCpuidHiddenForTests(bool hidden) { g_hidden.store(hidden, std::memory_order_relaxed); }

}  // namespace platform
