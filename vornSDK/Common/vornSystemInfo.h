// A probe of the machine: physical memory, processor identity and features,
// and the rate of the time-stamp counter (measured over one second of sleep,
// so build the record only where that wait is acceptable).
#pragma once

#include <cstdint>

namespace vornSDK::Common {

struct CSystemInfo {
  CSystemInfo();

  // From the processor's identification leaf 1, EAX.
  uint32_t processorType = 0;
  uint32_t family = 0;
  uint32_t model = 0;
  uint32_t stepping = 0;
  // Counter advance over a 1000 ms sleep; 0 without a time-stamp counter.
  // Kept in 64 bits: processors above 4.29 GHz would wrap a 32-bit count.
  uint64_t ticksPerSecond = 0;
  uint8_t hasCPUID = 0;
  uint8_t hasTSC = 0;
  uint8_t hasFPU = 0;
  uint8_t hasMMX = 0;
  uint8_t hasSSE = 0;
  uint8_t hasSSE_ = 0;  // same as hasSSE
  uint8_t hasSSE2 = 0;
  uint8_t hasSSE2_ = 0;  // same as hasSSE2
  uint8_t has3DNow = 0;
  uint8_t has3DNowExt = 0;
  // Megabytes (PhysicalMegabytes of the total physical bytes).
  uint32_t physicalMemory = 0;
};

// Megabytes of a byte count as the probe rounds it: (bytes + 640) >> 20.
inline uint32_t PhysicalMegabytes(uint64_t bytes) { return static_cast<uint32_t>((bytes + 640u) >> 20); }

}  // namespace vornSDK::Common
