/*
 * Describes the machine at construction: memory size first, then processor identity and feature
 * flags, and last the time-stamp rate. Without CPUID it stops after the memory size and leaves the
 * processor fields at their initial values.
 */
#include "Common/vornSystemInfo.h"

#include <platform/cpu.h>
#include <windows.h>

namespace vornSDK::Common {

CSystemInfo::CSystemInfo() {
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  // Summed in 64 bits: a total clamped to 0xFFFFFFFF bytes must not wrap to 0 MB.
  physicalMemory = PhysicalMegabytes(memory.dwTotalPhys);

  if (!platform::CpuidAvailable()) return;
  hasCPUID = 1;
  platform::Cpuid(0);  // the vendor text is not kept

  platform::CpuidRegisters leaf1 = platform::Cpuid(1);
  // For example, an eax of 0x652 gives stepping 2, model 5 and family 6.
  stepping = leaf1.eax & 0xF;
  model = (leaf1.eax >> 4) & 0xF;
  family = (leaf1.eax >> 8) & 0xF;
  processorType = (leaf1.eax >> 12) & 0x3;
  auto bit = [](uint32_t value, int n) { return static_cast<uint8_t>((value >> n) & 1u); };
  hasFPU = bit(leaf1.edx, 0);
  hasTSC = bit(leaf1.edx, 4);
  hasMMX = bit(leaf1.edx, 23);
  hasSSE = hasSSE_ = bit(leaf1.edx, 25);
  hasSSE2 = hasSSE2_ = bit(leaf1.edx, 26);

  platform::CpuidRegisters extended = platform::Cpuid(0x80000001u);
  has3DNow = bit(extended.edx, 31);
  has3DNowExt = bit(extended.edx, 30);

  if (hasTSC) {
    uint64_t start = platform::ReadTimeStampCounter();
    Sleep(1000);
    // Ticks counted across the sleep stand for one second, so a sleep that runs long raises the
    // rate slightly.
    ticksPerSecond = platform::ReadTimeStampCounter() - start;
  }
}

}  // namespace vornSDK::Common
